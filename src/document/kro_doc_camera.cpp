// The document's camera operations: each stores its setting and passes it to the camera.

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "base/clock.h"
#include "document/kro_doc.h"
#include "document/resolution_table.h"
#include "document/setting_codecs.h"

namespace lumo {
namespace {

// Waits 100 ms on the active clock after the abort calls, before the caller changes camera modes.
void settleAfterAbort() {
    activeClock().sleepFor(std::chrono::milliseconds(100));
}

// Returns a copy with ordered edges, so a rectangle dragged in any direction works: {50, 40, 10,
// 20} becomes {10, 20, 50, 40}.
RectL normalised(const RectL& r) {
    RectL n = r;
    if (n.left > n.right) {
        std::swap(n.left, n.right);
    }
    if (n.top > n.bottom) {
        std::swap(n.top, n.bottom);
    }
    return n;
}

}  // namespace

// Only gain steps 0-2 are accepted; any other step returns 0 before the stored level or the window
// changes.
int CKroDoc::SetGain(std::int16_t step) {
    if (step < 0 || step >= 3) {
        return 0;
    }
    EnableWindow(false);
    m_GainLevel = step;
    const int ok = m_Ctrl.SetGain(static_cast<std::uint32_t>(step), 0) != 0 ? 1 : 0;
    Refresh(kHintExposure);
    EnableWindow(true);
    return ok;
}

// Shoot and live exposure parameters take the same value, narrowed to 16 bits.
int CKroDoc::SetExposure(std::uint32_t units) {
    EnableWindow(false);
    m_ShootExposureTimeParameter = static_cast<std::int16_t>(units);
    m_LiveExposureTimeParameter = static_cast<std::int16_t>(units);
    int ok = 1;
    // The camera is called only when its exposure differs, so an unchanged value returns 1.
    // m_fullSize follows the shoot exposure mode (1 only for mode 5) after an accepted change
    // only.
    if (m_Ctrl.GetExposureTime(0) != units) {
        ok = m_Ctrl.SetExposureTime(units) != 0 ? 1 : 0;
        if (ok) {
            m_fullSize = m_ShootExposureMode == 5 ? 1 : 0;
        }
    }
    Refresh(kHintExposure);
    EnableWindow(true);
    return ok;
}

// Converts seconds to camera units with m_exposureScale: at the default 12816, 0.5 s gives 6408
// units. Fractions are truncated and values at or above the 32-bit maximum saturate.
int CKroDoc::SetExposureSeconds(double seconds) {
    const double units = seconds * static_cast<double>(m_exposureScale);
    std::uint32_t whole = 0;
    if (units >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
        whole = std::numeric_limits<std::uint32_t>::max();
    } else if (units > 0.0) {  // NaN and negative times give 0
        whole = static_cast<std::uint32_t>(units);
    }
    return SetExposure(whole);
}

// Reads the camera's units back: 6408 units at scale 12816 give 0.5 s.
double CKroDoc::GetExposureSeconds() {
    return static_cast<double>(m_Ctrl.GetExposureTime(0)) / static_cast<double>(m_exposureScale);
}

// A table index sets the shoot buffer, exposure mode, capture size, crop and factor. The live
// index sets the live size with factor 2. Any other index returns 0 with nothing changed.
int CKroDoc::SetResolution(std::int16_t index, int zoom, int interpolation) {
    if (const Resolution* r = resolutionAt(index)) {
        m_ShootBufferSize = index;
        m_ShootExposureMode = r->sizeMode;
        m_captureWidth = r->width;
        m_captureHeight = r->height;
        m_cropRect = r->crop;
        m_factor = r->factor;
    } else if (index == kLiveResolutionIndex) {
        m_LiveBufferSize = kLiveResolutionIndex;
        m_liveWidth = kLiveWidth;
        m_liveHeight = kLiveHeight;
        m_cropRect = RectL{0, 0, kLiveWidth, kLiveHeight};
        m_factor = 2;
    } else {
        return 0;
    }
    EnableWindow(false);
    m_fullSize = m_ShootExposureMode == 5 ? 1 : 0;
    int ok = 1;
    // An invalid zoom makes the result 0, but the resolution above stays applied. An interpolation
    // outside 0-2 is ignored without affecting the result.
    if (zoom == 0 || zoom == 1) {
        m_ShootZoomMode = static_cast<std::int16_t>(zoom);
    } else {
        ok = 0;
    }
    if (interpolation >= 0 && interpolation <= 2) {
        m_ShootInterpolationMode = static_cast<std::int16_t>(interpolation);
    }
    RecomputeTrimRect();
    Refresh(kHintResolution);
    EnableWindow(true);
    return ok;
}

// Codes 0-7: the low two bits give the angle, bit 0 marks a quarter turn, and codes 4-7 add a
// mirror. Code 5 gives 90 degrees mirrored with m_Dir90 1; code 6 gives 180 degrees mirrored with
// m_Dir90 0.
int CKroDoc::SetDirectionCode(int code) {
    if (code < 0 || code > 7) {
        return 0;
    }
    m_RotateReverseMode = static_cast<std::int16_t>(code);
    m_Dir90 = (code & 1) != 0 ? 1 : 0;
    m_liveRect = RectL{0, 0, kLiveWidth, kLiveHeight};
    const std::uint32_t angle = static_cast<std::uint32_t>(code & 3) * 90;
    const int mirror = code >= 4 ? 1 : 0;
    // Both camera calls run even if the first fails; the result is 1 only when both succeed.
    const bool turned = m_Ctrl.SetDirection(angle) != 0;
    const bool flipped = m_Ctrl.SetFlip(mirror) != 0;
    Refresh(kHintResolution | kHintDirection);
    return turned && flipped ? 1 : 0;
}

int CKroDoc::SetColorMode(std::uint32_t mode) {
    m_MonochromeMode = mode;
    return m_Ctrl.SetColorMode(mode) != 0 ? 1 : 0;
}

int CKroDoc::SetInvertColorMode(std::uint32_t invert) {
    EnableWindow(false);
    m_InvertColorMode = invert;
    const int ok = m_Ctrl.SetInvertColorMode(static_cast<int>(invert)) != 0 ? 1 : 0;
    Refresh(kHintDirection);
    EnableWindow(true);
    return ok;
}

// With a host that has a main frame, a wait cursor shows and a LivePause lives for the inner
// block, so it ends before the cursor is restored. Without one, the setting goes straight to the
// camera.
int CKroDoc::SetCooling(std::uint32_t on) {
    const bool framed = m_host != nullptr && m_host->HasMainFrame();
    if (framed) {
        m_host->SetWaitCursor(true);
    }
    int ok = 0;
    {
        std::optional<LivePause> pause;
        if (framed) {
            pause.emplace(*m_host);
        }
        m_Cooling = on;
        ok = m_Ctrl.SetCoolingMode(static_cast<int>(on)) != 0 ? 1 : 0;
    }
    if (framed) {
        m_host->SetWaitCursor(false);
    }
    return ok;
}

// Presets 0-2 give half-sizes 114x85, 171x128 and 228x170 around the live frame's centre, so
// preset 0 spans 228 by 170 pixels.
int CKroDoc::SetAeAreaPreset(std::uint32_t size) {
    static constexpr int kHalf[3][2] = {{114, 85}, {171, 128}, {228, 170}};
    if (size > 2) {
        return 0;
    }
    m_AeAreaDisplaySize = size;
    const int hw = kHalf[size][0];
    const int hh = kHalf[size][1];
    const int cx = kLiveWidth / 2;
    const int cy = kLiveHeight / 2;
    m_AeAreaLeft = static_cast<std::uint32_t>(cx - hw);
    m_AeAreaTop = static_cast<std::uint32_t>(cy - hh);
    m_AeAreaRight = static_cast<std::uint32_t>(cx + hw);
    m_AeAreaBottom = static_cast<std::uint32_t>(cy + hh);
    RectL given = AeRect();
    // During a quarter turn, x and y are exchanged for the camera, while the stored AE fields keep
    // the unturned coordinates.
    if (m_Dir90 == 1) {
        given = normalised(RectL{given.top, given.left, given.bottom, given.right});
    }
    return m_Ctrl.SetAutoExpRect(given) != 0 ? 1 : 0;
}

// Stores the normalised rectangle and passes it on without a quarter-turn exchange.
int CKroDoc::SetAeRect(const RectL& rect) {
    const RectL n = normalised(rect);
    m_AeAreaLeft = static_cast<std::uint32_t>(n.left);
    m_AeAreaTop = static_cast<std::uint32_t>(n.top);
    m_AeAreaRight = static_cast<std::uint32_t>(n.right);
    m_AeAreaBottom = static_cast<std::uint32_t>(n.bottom);
    RectL given = n;
    return m_Ctrl.SetAutoExpRect(given) != 0 ? 1 : 0;
}

// Maps the shoot exposure mode to the camera: mode 1 uses live mode, 2 size mode 1, 5 size mode 0.
// Any other mode returns 0 without a camera call.
int CKroDoc::ApplySizeModeForStill() {
    switch (m_ShootExposureMode) {
        case 1:
            return m_Ctrl.SetLiveMode(1) != 0 ? 1 : 0;
        case 2:
            return m_Ctrl.SetSizeMode(1) != 0 ? 1 : 0;
        case 5:
            return m_Ctrl.SetSizeMode(0) != 0 ? 1 : 0;
        default:
            return 0;
    }
}

// A running capture or balance measurement is aborted and m_abort cleared first. Mode 0 is still,
// using the trim rectangle. Mode 1 is live, at the quick size when m_highResLive is set. Mode 2
// uses size mode 1 with all three enhancements off.
int CKroDoc::SetCameraMode(int mode) {
    if (mode < 0 || mode > 2) {
        return 0;
    }
    m_abort = 0;
    m_Ctrl.AbortCaptureImage(0);
    m_Ctrl.AbortMeasureWhiteBlackBalance(0);
    settleAfterAbort();
    m_cameraMode = mode;
    int ok = 1;
    if (mode == 0) {
        m_stillMode = true;
        ok = ApplySizeModeForStill();
        m_captureRect = m_trimRect;
        ApplyEnhancement();
    } else if (mode == 1) {
        m_stillMode = false;
        if (m_highResLive != 0) {
            m_liveWidth = kQuickWidth;
            m_liveHeight = kQuickHeight;
            ok = m_Ctrl.SetSizeMode(1) != 0 ? 1 : 0;
        } else {
            m_liveWidth = kLiveWidth;
            m_liveHeight = kLiveHeight;
            ok = m_Ctrl.SetLiveMode(1) != 0 ? 1 : 0;
        }
        m_liveRect = RectL{0, 0, m_liveWidth, m_liveHeight};
        m_captureRect = m_liveRect;
        ApplyEnhancement();
    } else {
        m_stillMode = false;
        ok = m_Ctrl.SetSizeMode(1) != 0 ? 1 : 0;
        m_captureRect = m_liveRect;
        m_Ctrl.SetContrastEnhanceMode(0);
        m_Ctrl.SetAutoLevelEnhanceMode(0);
        m_Ctrl.SetEdgeEnhanceMode(0);
    }
    return ok;
}

// Each enhancement gets its offset only when AutoEnhance is set and that offset is non-zero; live
// enhancement also needs AutoEnhanceLive.
void CKroDoc::ApplyEnhancement() {
    const bool on = m_AutoEnhance != 0;
    if (on && m_ContrastOffset != 0) {
        m_Ctrl.SetContrastEnhanceMode(1);
        m_Ctrl.SetContrastEnhance(m_ContrastOffset);
    } else {
        m_Ctrl.SetContrastEnhanceMode(0);
    }
    if (on && m_LevelOffset != 0) {
        m_Ctrl.SetAutoLevelEnhanceMode(1);
        m_Ctrl.SetAutoLevelEnhance(m_LevelOffset);
    } else {
        m_Ctrl.SetAutoLevelEnhanceMode(0);
    }
    if (on && m_SharpnessOffset != 0) {
        m_Ctrl.SetEdgeEnhanceMode(1);
        m_Ctrl.SetEdgeEnhance(m_SharpnessOffset);
    } else {
        m_Ctrl.SetEdgeEnhanceMode(0);
    }
    m_Ctrl.SetLiveEnhance(on && m_AutoEnhanceLive != 0 ? 1 : 0);
}

int CKroDoc::AutoExposure(int on, RectL& rect, int flag, int level) {
    return m_Ctrl.SetAutoExposure(on, rect, flag, level);
}

int CKroDoc::OneShotAutoExposure(RectL& rect, int flag, int level) {
    return m_Ctrl.SetOneShotAutoExposure(rect, flag, level);
}

// Step -8 reads index 0 (m_CMPP8) and +8 reads index 16 (m_CMPM8). Step -3 reads m_CMPP3, and step
// 12 clamps to +8.
std::int32_t CKroDoc::AeTargetLevel(int step) const {
    const std::int32_t levels[17] = {m_CMPP8, m_CMPP7, m_CMPP6, m_CMPP5, m_CMPP4, m_CMPP3,
                                     m_CMPP2, m_CMPP1, m_CMPP0, m_CMPM1, m_CMPM2, m_CMPM3,
                                     m_CMPM4, m_CMPM5, m_CMPM6, m_CMPM7, m_CMPM8};
    const int clamped = step < -8 ? -8 : (step > 8 ? 8 : step);
    return levels[clamped + 8];
}

int CKroDoc::MeasureWhiteBalance(RectL& rect) {
    m_Ctrl.ResetProgressStatus();
    return m_Ctrl.MeasureWhiteBalance(rect) != 0 ? 1 : 0;
}

void CKroDoc::KeepMeasuredWhiteBalance() {
    std::array<double, 3> rgb{};
    // Only a result of 1 replaces the kept text; otherwise the earlier gains remain.
    if (m_Ctrl.GetWhiteGains(rgb) == 1) {
        m_WhiteBalanceGains = formatWhiteGains(rgb);
    }
}

bool CKroDoc::MeasuredWhiteBalance(std::array<double, 3>& rgb) const {
    return parseWhiteGains(m_WhiteBalanceGains, rgb);
}

int CKroDoc::MeasureBlackBalance() {
    m_Ctrl.ResetProgressStatus();
    return m_Ctrl.MeasureBlackBalance() != 0 ? 1 : 0;
}

// Selectors 0 and 1 both read capture progress, 2 reads balance progress, and anything else gives
// 0.
int CKroDoc::GetProgress(int what) {
    if (what == 0 || what == 1) {
        return m_Ctrl.GetCaptureProgressStatus();
    }
    if (what == 2) {
        return m_Ctrl.GetWhiteBalanceProgressStatus();
    }
    return 0;
}

void CKroDoc::Abort(int flag) {
    // The flag goes into the shared atomic m_abort for workers as well as to both camera aborts.
    m_abort = static_cast<std::uint32_t>(flag);
    m_Ctrl.AbortCaptureImage(flag);
    m_Ctrl.AbortMeasureWhiteBlackBalance(flag);
    settleAfterAbort();
}

std::uint32_t CKroDoc::GetFocusValue() {
    // Analysis mode 1 is set only when inactive. The reading is stored in the atomic the panel
    // reads.
    if (m_Ctrl.GetAnalyzeMode() != 1) {
        m_Ctrl.SetAnalyzeMode(1);
    }
    m_focusValue = m_Ctrl.GetFocusData();
    return m_focusValue.load();
}

void CKroDoc::SetFocusValueFrom3(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Summed in 64 bits so three large values cannot overflow; 10, 20 and 31 give 61 / 3 = 20.
    m_focusValue = static_cast<std::uint32_t>((static_cast<std::uint64_t>(a) + b + c) / 3);
}

int CKroDoc::SetGamma(double gamma) {
    return m_Ctrl.SetCameraGamma(gamma) != 0 ? 1 : 0;
}

double CKroDoc::GetGamma() {
    return m_Ctrl.GetCameraGamma();
}

}  // namespace lumo
