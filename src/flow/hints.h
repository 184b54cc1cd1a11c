#pragma once

// The main frame broadcasts a mask of hint bits (document/hint_bits.h) through RefreshDispatch,
// which hands every set bit to its receivers one bit at a time; hint::kLiveDisplay goes to the
// display showing live and hint::kStillDisplay to the display showing the still picture, which
// depends on the live window side.

#include <cstdint>
#include <functional>
#include <vector>

#include "document/hint_bits.h"

namespace lumo {

class CKroComponent;

class RefreshDispatch {
public:
    // Called with the single bit.
    using Receiver = std::function<void(std::uint32_t bit)>;

    // `bits` may name several bits; the receiver is called once per matching bit. For the two
    // display bits use SetDisplays instead.
    void AddReceiver(std::uint32_t bits, Receiver receiver);
    void AddComponent(std::uint32_t bits, CKroComponent* component);
    // The two display panes; the display bits reach them by the live window side.
    void SetDisplays(CKroComponent* mainDisplay, CKroComponent* subDisplay);

    // Delivers every set bit, lowest first. liveWindowLeft = 1: the main display shows live.
    void Dispatch(std::uint32_t mask, int liveWindowLeft) const;

private:
    struct Entry {
        std::uint32_t bits;
        Receiver receiver;
    };
    std::vector<Entry> m_receivers;
    CKroComponent* m_pMainDisplay = nullptr;
    CKroComponent* m_pSubDisplay = nullptr;
};

}  // namespace lumo
