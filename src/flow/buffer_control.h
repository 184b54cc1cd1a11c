#pragma once

// The shared table of image buffers: eleven slots, the current still picture and the frozen
// live frame. Slot 0 and slot 2 are the live and still buffers (their roles swap with the
// displays), slots 3 to 6 hold the thumbnail previews.
//
// A slot holds an Image; copies share the pixels, so a component that takes a slot works on
// the very bitmap the slot holds and writes it back when done.

#include <cstdint>
#include <mutex>

#include "flow/component.h"
#include "imaging/image.h"

namespace lumo {

class CKroErrorControl;

class CKroBufferControl {
public:
    static constexpr short kSlotCount = 11;
    static constexpr short kFetchOutOfRange = -998;
    static constexpr short kCreateFailed = -999;

    CKroBufferControl() = default;
    CKroBufferControl(const CKroBufferControl&) = delete;
    CKroBufferControl& operator=(const CKroBufferControl&) = delete;

    void SetErrorControl(CKroErrorControl* control) { m_pErrorControl = control; }
    CKroErrorControl* GetErrorControl() const { return m_pErrorControl; }

    static bool IsValidIndex(short index) { return index >= 0 && index < kSlotCount; }

    // A new zero-filled 24-bit picture of width x height (height x width when rotated) in
    // slot `index`; answers `index`, or -999 when the index is out of range or the picture
    // cannot be made (the slot is then unchanged).
    short CreateBuffer(short index, int width, int height, bool rotated);
    // 1 and the slot takes `picture`; 0 when the index is out of range or the picture is null.
    int StoreBuffer(short index, const Image& picture);
    // 1 and `out` shares the slot's picture (null when the slot is empty); -998 when the index
    // is out of range (`out` becomes null).
    int FetchBuffer(short index, Image& out) const;
    // The slot's picture; null when out of range or empty.
    Image Fetch(short index) const;

    void SetCurrentStill(const Image& picture);
    Image GetCurrentStill() const;

    void SetFrozenFrame(const Image& picture);
    Image GetFrozenFrame() const;
    // 0, or -999 when the picture cannot be made (the frozen frame is then unchanged).
    int CreateFrozenFrame(int width, int height, bool rotated);

private:
    // Short critical sections only: copying an Image handle is not atomic, and the UI thread
    // reads the current still while a worker route may replace it.
    mutable std::mutex m_mutex;
    Image m_slots[kSlotCount];
    Image m_currentStill;
    Image m_frozenFrame;
    CKroErrorControl* m_pErrorControl = nullptr;
};

}  // namespace lumo
