/*
 * Implements the slot table's operations. Each one checks the index and builds any new picture
 * before taking the mutex, so only the handle assignment runs under the lock. A failed check or
 * allocation returns before the lock and leaves the stored picture as it was.
 */
#include "flow/buffer_control.h"

#include <utility>

namespace lumo {

namespace {

Image makeBitmap(int width, int height, bool rotated) {
    if (rotated) {
        // A rotated buffer swaps its sides: 640 x 480 rotated becomes 480 wide and 640 high.
        std::swap(width, height);
    }
    return Image::create(width, height, PixelFormat::BGR24);
}

}  // namespace

short CKroBufferControl::CreateBuffer(short index, int width, int height, bool rotated) {
    if (!IsValidIndex(index)) {
        // The same -999 answers both a bad index and a picture that could not be made.
        return kCreateFailed;
    }
    Image picture = makeBitmap(width, height, rotated);
    if (picture.isNull()) {
        return kCreateFailed;
    }
    std::lock_guard lock(m_mutex);
    // The slot drops its handle to the previous picture and takes the new one.
    m_slots[index] = std::move(picture);
    return index;
}

int CKroBufferControl::StoreBuffer(short index, const Image& picture) {
    if (!IsValidIndex(index) || picture.isNull()) {
        return 0;
    }
    std::lock_guard lock(m_mutex);
    // The slot takes a copy of the handle, which shares the caller's pixels.
    m_slots[index] = picture;
    return 1;
}

int CKroBufferControl::FetchBuffer(short index, Image& out) const {
    if (!IsValidIndex(index)) {
        // out is cleared so that a caller never keeps a picture from an earlier fetch.
        out = Image();
        return kFetchOutOfRange;
    }
    std::lock_guard lock(m_mutex);
    out = m_slots[index];
    return 1;
}

Image CKroBufferControl::Fetch(short index) const {
    Image out;
    // The return code is dropped; a bad index leaves out null.
    FetchBuffer(index, out);
    return out;
}

void CKroBufferControl::SetCurrentStill(const Image& picture) {
    std::lock_guard lock(m_mutex);
    m_currentStill = picture;
}

Image CKroBufferControl::GetCurrentStill() const {
    std::lock_guard lock(m_mutex);
    return m_currentStill;
}

void CKroBufferControl::SetFrozenFrame(const Image& picture) {
    std::lock_guard lock(m_mutex);
    m_frozenFrame = picture;
}

Image CKroBufferControl::GetFrozenFrame() const {
    std::lock_guard lock(m_mutex);
    return m_frozenFrame;
}

int CKroBufferControl::CreateFrozenFrame(int width, int height, bool rotated) {
    Image picture = makeBitmap(width, height, rotated);
    if (picture.isNull()) {
        return kCreateFailed;
    }
    std::lock_guard lock(m_mutex);
    m_frozenFrame = std::move(picture);
    // Success answers 0 here, not an index as CreateBuffer does.
    return 0;
}

}  // namespace lumo
