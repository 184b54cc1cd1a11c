/*
 * FakeDocument overrides the ProcessDocument calls with plain field reads and writes. A test sets
 * the inputs by assigning fields and reads back what a component reported, such as the pending
 * error, the image size or the focus rectangle. Wired owns a buffer control, a fake document and
 * the component, and its constructor connects the component to both before a test calls Execute or
 * OnUpdateHint. filled and columns build the test pictures.
 */
#pragma once

// A document of plain fields for the processing components, and the wiring every component test
// starts from.

#include <cstdint>
#include <cstring>
#include <utility>

#include "base/frame_sizes.h"
#include "flow/buffer_control.h"
#include "process/process_document.h"

namespace lumo::test {

// Buffer slot indices used by the tests: 0 for the live frame and 2 for the still picture.
constexpr short kLive = 0;
constexpr short kStill = 2;

struct FakeDocument : ProcessDocument {
    // The last error code and sub-code reported. {0, 0} means none, which is what
    // ClearPendingError sets.
    std::pair<int, int> pending{0, 0};
    bool still = false, highRes = false, dir90 = false, fine = true, rgbOption = false;
    bool shadingOption = true;
    int shootBufferSize = 0;
    // Trim and crop default to the whole fine-mode frame of kFineWidth x kFineHeight.
    RectL trim{0, 0, kFineWidth, kFineHeight};
    RectL crop{0, 0, kFineWidth, kFineHeight};
    std::pair<int, int> imageSize{0, 0};
    std::int16_t shadingLevel = 100;
    int colorMode = 0;
    std::int16_t rgb[3] = {0, 0, 0};
    // Counts the calls to MeasureFocusValue.
    int focusMeasured = 0;
    LivePoint focus{320, 256};
    int rotateReverseMode = 0;
    LiveRect focusRect{};
    // ProfileProcessTest shows the component keeps row 128 until hint 0x20 makes it read this
    // value.
    std::int16_t profilePosition = 256;
    // ProfileProcessTest draws a one-pixel pen with 1 (the main display) and a two-pixel pen with
    // 0 (the sub display).
    int liveWindowLeft = 1;
    int resizeSaveSize = 0;

    void SetPendingError(int code, int subCode) override { pending = {code, subCode}; }
    void ClearPendingError() override { pending = {0, 0}; }
    bool IsStillMode() const override { return still; }
    bool IsHighResolutionLive() const override { return highRes; }
    bool IsDir90() const override { return dir90; }
    bool IsFineMode() const override { return fine; }
    int GetShootBufferSize() const override { return shootBufferSize; }
    bool IsRGBOption() const override { return rgbOption; }
    RectL GetTrimRect() const override { return trim; }
    RectL GetCropRect() const override { return crop; }
    void SetImageSize(int width, int height) override { imageSize = {width, height}; }
    int GetResizeSaveSize() const override { return resizeSaveSize; }
    bool IsShadingOption() const override { return shadingOption; }
    std::int16_t GetShadingLevel() const override { return shadingLevel; }
    int GetCameraColorMode() override { return colorMode; }
    void GetRGBSettings(std::int16_t& r, std::int16_t& g, std::int16_t& b) const override {
        r = rgb[0];
        g = rgb[1];
        b = rgb[2];
    }
    void MeasureFocusValue() override { ++focusMeasured; }
    LivePoint GetFocusPosition() const override { return focus; }
    int GetRotateReverseMode() const override { return rotateReverseMode; }
    void SetCameraFocusRect(const LiveRect& rect) override { focusRect = rect; }
    std::int16_t GetProfilePosition() const override { return profilePosition; }
    int GetLiveWindowLeft() const override { return liveWindowLeft; }
};

inline Image filled(int width, int height, std::uint8_t value,
                    PixelFormat format = PixelFormat::BGR24) {
    Image picture = Image::create(width, height, format);
    // memset fills the row padding as well as the pixels.
    std::memset(picture.bits(), value, picture.byteSize());
    return picture;
}

// Each pixel's blue byte holds its column modulo 256.
inline Image columns(int width, int height) {
    Image picture = Image::create(width, height, PixelFormat::BGR24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only the blue byte is written; the other bytes stay as Image::create left them.
            picture.row(y)[3 * x] = static_cast<std::uint8_t>(x);
        }
    }
    return picture;
}

template <typename Component>
struct Wired {
    CKroBufferControl buffers;
    FakeDocument document;
    // Declared after buffers and document, so it is destroyed before the objects it points to.
    Component component;
    Wired() {
        component.SetBufferControl(&buffers);
        component.AttachProcessDocument(&document);
    }
    // Fetches the image held in a slot, to see what a component stored there.
    Image slot(short index) { return buffers.Fetch(index); }
};

}  // namespace lumo::test
