/*
 * Passes refresh hint bits one at a time to registered receivers and to the two display panes.
 * Dispatch walks the 32 bits of a mask from lowest to highest; for each set bit it first sends a
 * display bit to the pane chosen by the live side, then calls every receiver whose mask includes
 * the bit.
 */
#include "flow/hints.h"

#include <utility>

#include "flow/component.h"

namespace lumo {

void RefreshDispatch::AddReceiver(std::uint32_t bits, Receiver receiver) {
    // An empty function is dropped here, so Dispatch never calls an empty std::function.
    if (receiver) {
        m_receivers.push_back({bits, std::move(receiver)});
    }
}

void RefreshDispatch::AddComponent(std::uint32_t bits, CKroComponent* component) {
    if (component != nullptr) {
        // The lambda keeps the raw pointer, so the component must outlive the dispatcher's use of
        // it.
        AddReceiver(bits, [component](std::uint32_t bit) { component->OnUpdateHint(bit); });
    }
}

void RefreshDispatch::SetDisplays(CKroComponent* mainDisplay, CKroComponent* subDisplay) {
    m_pMainDisplay = mainDisplay;
    m_pSubDisplay = subDisplay;
}

void RefreshDispatch::Dispatch(std::uint32_t mask, int liveWindowLeft) const {
    for (int shift = 0; shift < 32; ++shift) {
        const std::uint32_t bit = std::uint32_t{1} << shift;
        if ((mask & bit) == 0) {
            continue;
        }
        if (bit == hint::kLiveDisplay || bit == hint::kStillDisplay) {
            const bool liveOnMain = liveWindowLeft == 1;
            // Example: with liveWindowLeft 0 and kLiveDisplay, the test is true == false, so the
            // bit goes to the sub display.
            const bool toMain = (bit == hint::kLiveDisplay) == liveOnMain;
            CKroComponent* display = toMain ? m_pMainDisplay : m_pSubDisplay;
            if (display != nullptr) {
                display->OnUpdateHint(bit);
            }
        }
        // Display bits also reach receivers registered for them.
        for (const Entry& entry : m_receivers) {
            if ((entry.bits & bit) != 0) {
                entry.receiver(bit);
            }
        }
    }
}

}  // namespace lumo
