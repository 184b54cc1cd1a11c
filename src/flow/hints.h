#pragma once

// Settings-changed hints: a 32-bit mask whose bits each name one receiver. The main frame
// broadcasts a mask through RefreshDispatch, which hands every set bit to its receivers one bit
// at a time; bit 0x800 goes to the display showing live and 0x1000 to the display showing the
// still picture, which depends on the live window side.

#include <cstdint>
#include <functional>
#include <vector>

namespace lumo {

namespace hint {
inline constexpr std::uint32_t kControlPanel = 0x1;
inline constexpr std::uint32_t kRoutes = 0x2;
inline constexpr std::uint32_t kCameraInput = 0x4;
inline constexpr std::uint32_t kFileInput = 0x8;
inline constexpr std::uint32_t kRetouch = 0x10;
inline constexpr std::uint32_t kProfile = 0x20;
inline constexpr std::uint32_t kFocus = 0x40;
inline constexpr std::uint32_t kResize = 0x80;
inline constexpr std::uint32_t kNoiseCut = 0x100;
inline constexpr std::uint32_t kColour = 0x200;
inline constexpr std::uint32_t kShading = 0x400;
inline constexpr std::uint32_t kLiveDisplay = 0x800;
inline constexpr std::uint32_t kStillDisplay = 0x1000;
inline constexpr std::uint32_t kFileOutput = 0x2000;
inline constexpr std::uint32_t kPrinterOutput = 0x4000;
inline constexpr std::uint32_t kFileDeletion = 0x8000;
inline constexpr std::uint32_t kControlPanel2 = 0x10000;
inline constexpr std::uint32_t kThumbnail1 = 0x20000;
inline constexpr std::uint32_t kThumbnail2 = 0x40000;
inline constexpr std::uint32_t kThumbnail3 = 0x80000;
inline constexpr std::uint32_t kThumbnail4 = 0x100000;
inline constexpr std::uint32_t kScaleDialog = 0x200000;
}  // namespace hint

class CKroComponent;

class RefreshDispatch {
public:
    // Called with the single bit and the broadcast's extra argument (used by the scale dialog).
    using Receiver = std::function<void(std::uint32_t bit, std::intptr_t extra)>;

    // `bits` may name several bits; the receiver is called once per matching bit. For 0x800
    // and 0x1000 use SetDisplays instead.
    void AddReceiver(std::uint32_t bits, Receiver receiver);
    void AddComponent(std::uint32_t bits, CKroComponent* component);
    // The two display panes; 0x800 and 0x1000 reach them by the live window side.
    void SetDisplays(CKroComponent* mainDisplay, CKroComponent* subDisplay);

    // Delivers every set bit, lowest first. liveWindowLeft = 1: the main display shows live.
    void Dispatch(std::uint32_t mask, int liveWindowLeft, std::intptr_t extra = 0) const;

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
