/*
 * Implements the camera control object over a packed CameraRecord that the GB_ driver calls read
 * and write. Setters check their arguments and store them in members and in the record; many then
 * rebuild the mode word or resend exposure and gain. Abort, busy, trigger, progress, exposure,
 * operation mode, mode word and the progress clock counters are reached through atomic_ref. A
 * capture claims the camera lock, sizes a frame with GB_GetMallocSize, checks it against the
 * caller's buffer and shoots with GB_OnShutter. It then trims a still or analyses a live frame.
 * Refusals return Fail(code).
 */
#include "camera/kro_ctrl2.h"

#include "camera/camera_lock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "base/clock.h"
#include "camera/frame_image.h"
#include "camera/sharpness.h"
#include "senslink/camera_features.h"
#include "senslink/record_access.h"
#include "senslink/senslink.h"

namespace lumo {

// Stops the build if CKroCtrl2 loses standard layout, for example by gaining a virtual function;
// CameraPort supplies the virtual interface instead.
static_assert(std::is_standard_layout_v<CKroCtrl2>);

namespace {

// Shared record fields go through std::atomic_ref (the record is packed, so they are reached
// by offset).
#define KRO_SHARED(type, field) recordField<type>(&m_Record, offsetof(CameraRecord, field))

// Loads a shared field of a const record. recordField takes a non-const pointer, so constness is
// cast away for a load that writes nothing.
template <class T>
T LoadShared(const CameraRecord& record, std::size_t offset) {
    return recordField<T>(const_cast<CameraRecord*>(&record), offset).load();
}

#define KRO_LOAD(type, field) LoadShared<type>(m_Record, offsetof(CameraRecord, field))

// Trace lines for a developer; silent unless LUMO_DEBUG_OUTPUT is set, like a debugger
// output nobody listens to.
void DebugOutput(const char* text) {
    // Checked once per process on first use, so setting the variable later has no effect.
    static const bool enabled = std::getenv("LUMO_DEBUG_OUTPUT") != nullptr;
    if (enabled) {
        std::fputs(text, stderr);
    }
}

// Also stored as the counter frequency, so elapsed ticks divided by it give seconds.
constexpr std::int64_t kTicksPerSecond = 1'000'000'000;  // the shared clock counts nanoseconds

std::int64_t ClockTicks() {
    return activeClock().now().count();
}

// Sleeps through the installed clock, so a VirtualClock in tests advances at once instead of
// blocking.
void Wait(int milliseconds) {
    activeClock().sleepFor(std::chrono::milliseconds(milliseconds));
}

bool AnyNegative(const RectL& r) {
    return r.left < 0 || r.top < 0 || r.right < 0 || r.bottom < 0;
}

// Swaps edges so that left <= right and top <= bottom; for example {10, 0, 2, 5} becomes {2, 0,
// 10, 5}.
void Normalise(RectL& r) {
    if (r.left > r.right) {
        std::swap(r.left, r.right);
    }
    if (r.top > r.bottom) {
        std::swap(r.top, r.bottom);
    }
}

}  // namespace

// The record starts value-initialised to zeros; SetCameraInitialize then sets the fields this
// class uses.
CKroCtrl2::CKroCtrl2() : m_Record{} {
    m_PowerState = 0;
    m_LastError = 0;
    SetCameraInitialize();
}

// ------------------------------------------------------------------------------------------
// Initialisation

std::uint32_t CKroCtrl2::SetCameraInitialize() {
    // Fine, quick and live width/height pairs sit at indices 0-1, 2-3 and 4-5, and
    // GetSizeWidth/GetSizeHeight index by that order.
    const std::uint32_t geometry[6] = {kFineWidth,   kFineHeight, kQuickWidth,
                                       kQuickHeight, kLiveWidth,  kLiveHeight};
    std::copy(std::begin(geometry), std::end(geometry), m_FrameGeometry);
    m_MaxExposureSeconds = kMaxExposureSeconds;
    m_AutoExposureMode = 0;
    m_OneShotAEMode = 0;
    m_AELevel = 1;
    m_AECMPGain = 100;
    m_CoolingMode = 1;
    m_CameraGamma = 0.45;

    InitializeRecord();

    m_Direction = 0;
    m_Rotated = 0;
    m_Flip = 0;
    const RectL live{0, 0, kLiveWidth, kLiveHeight};
    // All four rectangles start as the full live frame, which is in force until the first
    // SetCaptureRect.
    m_ReadoutRect = m_CaptureRect = m_AlignedRect = m_TrimRect = live;

    m_LiveState = kLiveStateOff;
    m_ColorMode = 0;
    m_BitsPerPixel = 24;
    m_InvertColorMode = 0;
    m_SizeMode = 0;
    m_Gain = 0;
    m_ExposureUnitsPerSecond = kExposureUnitsPerSecond;
    m_AnalyzeMode = 0;
    m_FocusRect = RectL{0, 0, 40, 40};
    std::fill(std::begin(m_FocusData), std::end(m_FocusData), 0u);
    m_ProfileLine = 256;
    for (auto& channel : m_ProfileData) {
        std::fill(std::begin(channel), std::end(channel), 0u);
    }
    m_LiveEnhance = 0;
    return 1;
}

void CKroCtrl2::InitializeRecord() {
    CameraRecord& r = m_Record;
    // Clears any abort left from earlier. Shared fields are stored atomically, the others are
    // written directly.
    KRO_SHARED(std::uint32_t, AbortRequest).store(0);
    r.AutoLevelOn = 0;
    r.ContrastOn = 0;
    r.EdgeOn = 0;
    const std::uint32_t edge[4] = {0, 4, 4, 8};
    const std::uint32_t contrast[4] = {0, 0, 0, 8};
    for (int i = 0; i < 4; ++i) {
        r.AutoLevelLevel[i] = 0;
        r.EdgeLevel[i] = edge[i];
        r.ContrastLevel[i] = contrast[i];
    }
    r.Reserved2080 = 1;
    r.Reserved2084 = 128;
    r.Gain = 0;
    // Starts at 1024 units; SetExposureTime later accepts 1 up to m_MaxExposureSeconds *
    // kExposureUnitsPerSecond.
    KRO_SHARED(std::uint32_t, Exposure).store(1024);
    r.AELevel = 1;
    KRO_SHARED(std::uint32_t, OperationMode).store(kOperationFine);
    r.FactorA = 1.0;
    r.FactorB = 1.0;
    r.Reserved2120 = 2;
    KRO_SHARED(std::uint32_t, ModeWord).store(kModeWordBase);
    r.Reserved2128 = 0xFFFFFFFFu;
    KRO_SHARED(std::uint8_t, Progress0).store(0);
    KRO_SHARED(std::uint8_t, Progress1).store(0);
    KRO_SHARED(std::uint8_t, Progress2).store(0);
    r.Reserved2136 = 0;
    r.StatusCode = 0;
    r.Reserved2144 = 2671;
    r.Reserved2148 = 0;
    r.Reserved2152 = 0;
    KRO_SHARED(std::uint32_t, Busy).store(0);
    r.Reserved2176 = 0;
    r.Reserved2180 = 3;
    KRO_SHARED(std::uint32_t, TriggerFlag).store(0);
    r.Reserved2188 = 0;
    r.Reserved2192 = 1;
    r.Reserved2196 = 1;
    r.Reserved2200 = 0;
    r.Reserved2212 = 0;
    r.Reserved2216 = 0;
    r.Reserved2224 = 0;
    r.Reserved2228[0] = 32;
    r.Reserved2228[1] = 64;
    r.Reserved2228[2] = 96;
    r.Reserved2232 = 1;
    r.Reserved2236[0] = r.Reserved2236[1] = r.Reserved2236[2] = 0;
    r.CoolingA = 1;
    r.CoolingB = 1;
    r.Gamma = 0.45;
    r.AECompensation = 100;
    r.Reserved2268 = 2;
    r.Reserved2272 = 1;
    r.Reserved2276 = 1;
    r.Reserved2280 = 300;
}

// ------------------------------------------------------------------------------------------
// Power

void CKroCtrl2::SendExposureAndGain() {
    // Each driver call is followed by a 100 ms wait on the active clock, so one call here costs
    // 200 ms of clock time.
    GB_SetExposure(&m_Record);
    Wait(100);
    GB_SetCDSGain(0, &m_Record);
    Wait(100);
}

// Maps a power result other than 1 to an error code. -10 gives 10. A result of 0 gives 11, 12 or
// 13 for a status of -11, -12 or -13, and kErrorPowerOther for any other status. Every other
// result gives kErrorPowerOther.
std::uint32_t CKroCtrl2::PowerCheckError(std::int32_t result) const {
    if (result == -10) {
        return 10;
    }
    if (result == 0) {
        switch (m_Record.StatusCode) {
            case -11:
                return 11;
            case -12:
                return 12;
            case -13:
                return 13;
            default:
                return kErrorPowerOther;
        }
    }
    return kErrorPowerOther;
}

// Returns true without locking when ownership is off (empty program name) or the lock is already
// held, so repeated captures take the lock once. Only a HeldElsewhere refusal returns false. A
// Failed acquire still returns true and stores an unheld lock, so the next call tries again.
bool CKroCtrl2::ClaimCamera() {
    const std::string program = CameraLock::programName();
    if (program.empty() || (m_cameraLock && m_cameraLock->held())) {
        return true;
    }
    const std::string name = CameraLock::activeCameraName();
    auto lock = std::make_shared<CameraLock>();
    // A lock file that cannot be made leaves the camera usable, as it was before ownership.
    if (lock->acquire(name, program) == CameraLock::Result::HeldElsewhere) {
        // Keeps the refusing holder's text, for example "lumo-capture (pid 1234)".
        m_cameraHolder = lock->holder();
        return false;
    }
    m_cameraHolder.clear();
    m_cameraLock = std::move(lock);
    return true;
}

void CKroCtrl2::ReleaseCamera() {
    if (m_cameraLock) {
        // release empties the lock file before unlocking; reset then drops this object's
        // reference.
        m_cameraLock->release();
    }
    m_cameraLock.reset();
}

std::uint32_t CKroCtrl2::SetCameraPower(int on, int option) {
    if (!ClaimCamera()) {
        // Refused before any state changes, so a camera held elsewhere keeps m_PowerState and the
        // record untouched.
        return Fail(kErrorCameraInUse);
    }
    // The requested state is recorded even if powering up fails afterwards.
    m_PowerState = on;
    m_Record.PowerOption = static_cast<std::uint32_t>(option);
    // Powering may overwrite the exposure; the user's value is put back on every path.
    const std::uint32_t exposure = KRO_LOAD(std::uint32_t, Exposure);
    if (on != 1) {
        GB_PowerOff(&m_Record);
        KRO_SHARED(std::uint32_t, Exposure).store(exposure);
        return 1;
    }
    // Power-on also begins with a power-off before the checks.
    GB_PowerOff(&m_Record);
    DebugOutput("CKroCtrl2::SetCameraPower Step 1\n");
    std::int32_t result = 0;
    // Polls up to five times and waits one second after each failed check. A camera that reports 1
    // on the third check costs two seconds of clock time, and five failures cost five seconds. The
    // last result then chooses the error.
    for (int attempt = 0; attempt < 5; ++attempt) {
        result = GB_CheckCameraPower(&m_Record);
        DebugOutput("CKroCtrl2::SetCameraPower Step 2\n");
        if (result == 1) {
            break;
        }
        Wait(1000);
    }
    // Restored and resent whether or not powering succeeded.
    KRO_SHARED(std::uint32_t, Exposure).store(exposure);
    SendExposureAndGain();
    if (result == 1) {
        return 1;
    }
    return Fail(PowerCheckError(result));
}

int CKroCtrl2::GetCameraBusy() const {
    return static_cast<int>(KRO_LOAD(std::uint32_t, Busy));
}

// GB_CheckStatus runs first, then exchange(0) reads and clears the flag in one step. Each set of
// the flag is reported to one call only, and a set that comes later is kept for the next call.
int CKroCtrl2::GetExternalTrigger() {
    GB_CheckStatus(&m_Record);
    return static_cast<int>(KRO_SHARED(std::uint32_t, TriggerFlag).exchange(0));
}

std::uint32_t CKroCtrl2::ResetColorBalance() {
    GB_ResetTable(&m_Record);
    return 1;
}

std::uint32_t CKroCtrl2::GetWhiteGains(std::array<double, 3>& rgb) {
    // Any driver result other than 1 becomes kErrorBalance.
    return GB_GetWhiteGains(&m_Record, rgb.data()) == 1 ? 1 : Fail(kErrorBalance);
}

std::uint32_t CKroCtrl2::SetWhiteGains(const std::array<double, 3>& rgb) {
    return GB_SetWhiteGains(&m_Record, rgb.data()) == 1 ? 1 : Fail(kErrorBalance);
}

// ------------------------------------------------------------------------------------------
// Orientation, colour and the mode word

void CKroCtrl2::BuildModeWord() {
    // Built from scratch on every call, so the word reflects only the current members and no bits
    // linger from earlier settings.
    std::uint32_t word = kModeWordBase;
    const bool flip = m_Flip == 1;
    switch (m_Direction) {
        case 0:
            word |= flip ? 0x08 : 0x00;
            break;
        case 90:
            word |= flip ? 0x18 : 0x10;
            break;
        case 180:
            word |= flip ? 0x04 : 0x0C;
            break;
        case 270:
            word |= flip ? 0x14 : 0x1C;
            break;
        default:
            break;
    }
    if (m_ColorMode == 1) {
        word |= kModeWordMono;
    }
    if (m_InvertColorMode == 1) {
        word |= kModeWordInvert;
    }
    if (m_AutoExposureMode == 1) {
        word |= kModeWordAutoExposure;
    }
    if (m_OneShotAEMode == 1) {
        word |= kModeWordOneShot;
    }
    // The auto-exposure parameters reach the record only while an auto mode is on; with both modes
    // off, the record keeps its last values.
    if (m_AutoExposureMode == 1 || m_OneShotAEMode == 1) {
        m_Record.AELevel = static_cast<std::uint32_t>(m_AELevel);
        m_Record.AERect = m_AutoExpRect;
        m_Record.AECompensation = static_cast<std::uint32_t>(m_AECMPGain);
    }
    KRO_SHARED(std::uint32_t, ModeWord).store(word);
}

std::uint32_t CKroCtrl2::SetDirection(std::uint32_t degrees) {
    if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) {
        return Fail(kErrorArgument);
    }
    m_Direction = degrees;
    // A quarter turn exchanges width and height in the size getters and in every rectangle limit
    // below.
    m_Rotated = (degrees == 90 || degrees == 270) ? 1 : 0;
    BuildModeWord();
    return 1;
}

std::uint32_t CKroCtrl2::SetFlip(int flip) {
    m_Flip = flip;
    BuildModeWord();
    return 1;
}

std::uint32_t CKroCtrl2::SetColorMode(std::uint32_t mode) {
    if (mode > 1) {
        return Fail(kErrorArgument);
    }
    m_ColorMode = mode;
    BuildModeWord();
    return 1;
}

std::uint32_t CKroCtrl2::SetInvertColorMode(int invert) {
    m_InvertColorMode = invert;
    BuildModeWord();
    return 1;
}

// ------------------------------------------------------------------------------------------
// Geometry and live state

std::uint32_t CKroCtrl2::SetSizeMode(std::uint32_t mode) {
    if (mode > 1) {
        return Fail(kErrorArgument);
    }
    m_SizeMode = mode;
    // Also changes the driver's operation mode, even while live; SetLiveMode(0) later derives the
    // same value from m_SizeMode.
    KRO_SHARED(std::uint32_t, OperationMode).store(mode == 0 ? kOperationFine : kOperationQuick);
    m_Record.FactorB = 1.0;
    return 1;
}

// Only kLiveStateLive selects the live pair; any other state selects fine or quick by m_SizeMode.
// When rotated, the height is reported as the width.
std::uint32_t CKroCtrl2::GetSizeWidth() const {
    std::uint32_t w = m_FrameGeometry[4];
    std::uint32_t h = m_FrameGeometry[5];
    if (m_LiveState != kLiveStateLive) {
        const int base = m_SizeMode == 1 ? 2 : 0;
        w = m_FrameGeometry[base];
        h = m_FrameGeometry[base + 1];
    }
    return m_Rotated ? h : w;
}

std::uint32_t CKroCtrl2::GetSizeHeight() const {
    std::uint32_t w = m_FrameGeometry[4];
    std::uint32_t h = m_FrameGeometry[5];
    if (m_LiveState != kLiveStateLive) {
        const int base = m_SizeMode == 1 ? 2 : 0;
        w = m_FrameGeometry[base];
        h = m_FrameGeometry[base + 1];
    }
    return m_Rotated ? w : h;
}

std::uint32_t CKroCtrl2::SetLiveMode(int on) {
    if (on == 1) {
        KRO_SHARED(std::uint32_t, OperationMode).store(kOperationLive);
        const bool anyEnhance =
            m_Record.EdgeOn == 1 || m_Record.AutoLevelOn == 1 || m_Record.ContrastOn == 1;
        // The enhanced state needs the live-enhance switch and at least one of edge, auto level or
        // contrast to be on.
        m_LiveState = (m_LiveEnhance == 1 && anyEnhance) ? kLiveStateEnhanced : kLiveStateLive;
    } else {
        KRO_SHARED(std::uint32_t, OperationMode)
            .store(m_SizeMode == 0 ? kOperationFine : kOperationQuick);
        m_LiveState = kLiveStateOff;
    }
    m_Record.FactorA = 1.0;
    m_Record.FactorB = 1.0;
    // Costs two 100 ms waits on the clock, whichever way live mode is switched.
    SendExposureAndGain();
    return 1;
}

int CKroCtrl2::GetLiveMode() const {
    return (m_LiveState == kLiveStateLive || m_LiveState == kLiveStateEnhanced) ? 1 : 0;
}

std::uint32_t CKroCtrl2::SetLiveEnhance(int on) {
    m_LiveEnhance = on;
    return 1;
}

// Negative edges and zero width or height are refused before normalising; reversed edges are
// accepted and swapped.
std::uint32_t CKroCtrl2::SetCaptureRect(RectL& r) {
    if (AnyNegative(r) || r.left == r.right || r.top == r.bottom) {
        return Fail(kErrorArgument);
    }
    const bool fine = m_SizeMode == 0;
    const int frameW = fine ? kFineWidth : kQuickWidth;
    const int frameH = fine ? kFineHeight : kQuickHeight;
    const std::int32_t limitX = m_Rotated ? frameH : frameW;
    const std::int32_t limitY = m_Rotated ? frameW : frameH;

    RectL requested = r;
    Normalise(requested);
    // The trim is taken from the aligned frame, so the request must lie inside it too.
    requested.right = std::min(requested.right, limitX);
    // Only right and bottom are clamped, so a left or top at or past the limit fails the check
    // below.
    requested.bottom = std::min(requested.bottom, limitY);
    if (requested.left >= requested.right || requested.top >= requested.bottom) {
        return Fail(kErrorArgument);
    }

    // Fine frames align to 12 pixels, quick frames to 4. For example, in fine mode unrotated, {5,
    // 7, 30, 20} aligns to {0, 0, 36, 24}, and the trim becomes {5, 7, 30, 20} inside it.
    const std::int32_t align = fine ? 12 : 4;
    auto down = [align](std::int32_t v) { return v - v % align; };
    auto up = [align](std::int32_t v) { return v % align == 0 ? v : v + (align - v % align); };
    RectL aligned{down(requested.left), down(requested.top), up(requested.right),
                  up(requested.bottom)};
    // Rounding up may pass the frame edge, so the aligned right and bottom are clamped again; left
    // and top only round down.
    aligned.right = std::min(aligned.right, limitX);
    aligned.bottom = std::min(aligned.bottom, limitY);

    m_CaptureRect = requested;
    // When rotated, the readout rectangle keeps x and y exchanged, while the aligned and trim
    // rectangles stay in picture axes.
    m_ReadoutRect =
        m_Rotated ? RectL{aligned.top, aligned.left, aligned.bottom, aligned.right} : aligned;
    m_AlignedRect = RectL{0, 0, aligned.right - aligned.left, aligned.bottom - aligned.top};
    // The trim is the requested area relative to the aligned frame; CaptureImage copies exactly
    // this out with TrimStill.
    m_TrimRect = RectL{requested.left - aligned.left, requested.top - aligned.top,
                       requested.right - aligned.left, requested.bottom - aligned.top};
    // The caller's rectangle is overwritten with the aligned one, not with what was requested.
    r = aligned;
    return 1;
}

// Takes an area in half-resolution units and stores it doubled. For example, unrotated, {10, 5,
// 40, 30} becomes {20, 10, 80, 60}, with right and bottom clamped to the quick frame.
std::uint32_t CKroCtrl2::CheckAreaRect(RectL& r, RectL& stored) {
    if (AnyNegative(r) || r.left == r.right || r.top == r.bottom) {
        return Fail(kErrorArgument);
    }
    RectL n = r;
    Normalise(n);
    // Doubled in 64 bits: a huge coordinate must be refused, not wrap around.
    const std::int64_t limitX = m_Rotated ? kQuickHeight : kQuickWidth;
    const std::int64_t limitY = m_Rotated ? kQuickWidth : kQuickHeight;
    const std::int64_t left = 2 * static_cast<std::int64_t>(n.left);
    const std::int64_t top = 2 * static_cast<std::int64_t>(n.top);
    const std::int64_t right = std::min(2 * static_cast<std::int64_t>(n.right), limitX);
    const std::int64_t bottom = std::min(2 * static_cast<std::int64_t>(n.bottom), limitY);
    // A rectangle starting past the frame would reach the driver inverted.
    if (left >= right || top >= bottom) {
        return Fail(kErrorArgument);
    }
    const RectL q{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                  static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
    // Both the stored member and the caller's rectangle receive the doubled, clamped value.
    stored = q;
    r = q;
    return 1;
}

std::uint32_t CKroCtrl2::SetBalanceRect(RectL& r) {
    return CheckAreaRect(r, m_BalanceRect);
}

// ------------------------------------------------------------------------------------------
// Exposure and gain

std::uint32_t CKroCtrl2::SetExposureTime(std::uint32_t units) {
    // Exposure is counted in units of 1/kExposureUnitsPerSecond second; a refused value leaves the
    // record's exposure unchanged.
    if (units < 1 || units > m_MaxExposureSeconds * kExposureUnitsPerSecond) {
        return Fail(kErrorArgument);
    }
    KRO_SHARED(std::uint32_t, Exposure).store(units);
    SendExposureAndGain();
    return 1;
}

// which 0 returns the current exposure units and 1 the units per second; any other value fails and
// returns 0.
std::uint32_t CKroCtrl2::GetExposureTime(std::uint32_t which) {
    if (which == 0) {
        return KRO_LOAD(std::uint32_t, Exposure);
    }
    if (which == 1) {
        return m_ExposureUnitsPerSecond;
    }
    Fail(kErrorArgument);
    return 0;
}

// Gains 0 to 2 are accepted. apply 1 sends the gain at once; otherwise it stays in the record
// until the next exposure and gain send.
std::uint32_t CKroCtrl2::SetGain(std::uint32_t gain, int apply) {
    if (gain > 2) {
        return Fail(kErrorArgument);
    }
    m_Gain = gain;
    m_Record.Gain = gain;
    if (apply == 1) {
        SendExposureAndGain();
    }
    return 1;
}

// ------------------------------------------------------------------------------------------
// In-camera enhancement

namespace {

// Writes the same level into all four slots; the getters read slot 1 back.
std::uint32_t SetLevels(std::uint32_t (&slots)[4], std::uint32_t level) {
    for (auto& slot : slots) {
        slot = level;
    }
    return 1;
}

}  // namespace

std::uint32_t CKroCtrl2::SetContrastEnhanceMode(int on) {
    m_Record.ContrastOn = static_cast<std::uint32_t>(on);
    return 1;
}
int CKroCtrl2::GetContrastEnhanceMode() const {
    return static_cast<int>(m_Record.ContrastOn);
}
std::uint32_t CKroCtrl2::SetContrastEnhance(std::uint32_t level) {
    // Levels 0 to 15 are accepted; a refused level leaves every slot as it was.
    return level > 15 ? Fail(kErrorArgument) : SetLevels(m_Record.ContrastLevel, level);
}
std::uint32_t CKroCtrl2::GetContrastEnhance() const {
    return m_Record.ContrastLevel[1];
}

std::uint32_t CKroCtrl2::SetAutoLevelEnhanceMode(int on) {
    m_Record.AutoLevelOn = static_cast<std::uint32_t>(on);
    return 1;
}
int CKroCtrl2::GetAutoLevelEnhanceMode() const {
    return static_cast<int>(m_Record.AutoLevelOn);
}
std::uint32_t CKroCtrl2::SetAutoLevelEnhance(std::uint32_t level) {
    return level > 15 ? Fail(kErrorArgument) : SetLevels(m_Record.AutoLevelLevel, level);
}
std::uint32_t CKroCtrl2::GetAutoLevelEnhance() const {
    return m_Record.AutoLevelLevel[1];
}

std::uint32_t CKroCtrl2::SetEdgeEnhanceMode(int on) {
    m_Record.EdgeOn = static_cast<std::uint32_t>(on);
    return 1;
}
int CKroCtrl2::GetEdgeEnhanceMode() const {
    return static_cast<int>(m_Record.EdgeOn);
}
std::uint32_t CKroCtrl2::SetEdgeEnhance(std::uint32_t level) {
    return level > 15 ? Fail(kErrorArgument) : SetLevels(m_Record.EdgeLevel, level);
}
std::uint32_t CKroCtrl2::GetEdgeEnhance() const {
    return m_Record.EdgeLevel[1];
}

// ------------------------------------------------------------------------------------------
// Auto exposure

std::uint32_t CKroCtrl2::SetAutoExpRect(RectL& r) {
    // Stores the rectangle doubled, as SetBalanceRect does, and writes the doubled value back to
    // the caller.
    return CheckAreaRect(r, m_AutoExpRect);
}

// A refusal changes nothing. Level and compensation are checked first, and SetAutoExpRect stores
// the rectangle only when it accepts it.
int CKroCtrl2::SetAutoExposure(int mode, RectL& r, int level, int cmp) {
    if (level < 0 || level > 100 || cmp < 10 || cmp > 200 || SetAutoExpRect(r) != 1) {
        return static_cast<int>(Fail(kErrorArgument));
    }
    m_AELevel = level;
    m_AutoExposureMode = mode;
    m_AECMPGain = cmp;
    BuildModeWord();
    return 1;
}

int CKroCtrl2::SetOneShotAutoExposure(RectL& r, int level, int cmp) {
    if (level < 0 || level > 100 || cmp < 10 || cmp > 200 || SetAutoExpRect(r) != 1) {
        return static_cast<int>(Fail(kErrorArgument));
    }
    m_AELevel = level;
    m_AECMPGain = cmp;
    // One-shot stays on until a capture finds that the driver has cleared the pending bit in the
    // mode word.
    m_OneShotAEMode = 1;
    BuildModeWord();
    return 1;
}

// ------------------------------------------------------------------------------------------
// Cooling and gamma

std::uint32_t CKroCtrl2::SetCoolingMode(int mode) {
    // The member and both record cooling fields take the same mode.
    m_CoolingMode = mode;
    m_Record.CoolingA = static_cast<std::uint32_t>(mode);
    m_Record.CoolingB = static_cast<std::uint32_t>(mode);
    return 1;
}

int CKroCtrl2::GetCoolingMode() {
    // Reads cooling back from the record: it is on only when both record fields are 1, and the
    // member is updated to match.
    m_CoolingMode = (m_Record.CoolingA == 1 && m_Record.CoolingB == 1) ? 1 : 0;
    return m_CoolingMode;
}

std::uint32_t CKroCtrl2::SetCameraGamma(double gamma) {
    // Written as a negated range test, so NaN is refused as well.
    if (!(gamma >= 0.1 && gamma <= 4.0)) {
        return Fail(kErrorArgument);
    }
    m_CameraGamma = gamma;
    m_Record.Gamma = gamma;
    return 1;
}

double CKroCtrl2::GetCameraGamma() {
    // The record's value wins over the member, which is refreshed from it.
    m_CameraGamma = m_Record.Gamma;
    return m_CameraGamma;
}

std::uint32_t CKroCtrl2::GetCameraFeatures() const {
    return senslink_camera_features();
}

// ------------------------------------------------------------------------------------------
// Analysis settings

std::uint32_t CKroCtrl2::SetAnalyzeMode(std::uint32_t mode) {
    // Modes 0 to 2: none, focus or profile evaluation of each normal live frame.
    if (mode > 2) {
        return Fail(kErrorArgument);
    }
    m_AnalyzeMode = mode;
    return 1;
}

std::uint32_t CKroCtrl2::SetFocusRect(RectL& r) {
    const std::int32_t limitX = m_Rotated ? kLiveHeight : kLiveWidth;
    const std::int32_t limitY = m_Rotated ? kLiveWidth : kLiveHeight;
    // Unlike the other rectangles, the focus rectangle is neither normalised nor checked for size
    // here; EvaluateFocus orders its edges and needs at least 3 pixels each way.
    if (AnyNegative(r) || r.left > limitX || r.right > limitX || r.top > limitY ||
        r.bottom > limitY) {
        return Fail(kErrorArgument);
    }
    m_FocusRect = r;
    return 1;
}

std::uint32_t CKroCtrl2::GetFocusData() const {
    // Average of the three channel values, rounded down.
    return (m_FocusData[0] + m_FocusData[1] + m_FocusData[2]) / 3;
}

std::uint32_t CKroCtrl2::GetFocusData(std::uint32_t i) const {
    return i < 3 ? m_FocusData[i] : 0;
}

std::uint32_t CKroCtrl2::SetProfileLine(std::uint32_t line) {
    // The limit is the last row of the live frame in picture axes: the live width when rotated,
    // the height otherwise.
    if (line > static_cast<std::uint32_t>(m_Rotated ? kLiveWidth - 1 : kLiveHeight - 1)) {
        return Fail(kErrorArgument);
    }
    m_ProfileLine = line;
    return 1;
}

// Points into this object's own array. The pointer stays valid while the object lives, and the
// next profile evaluation overwrites the data.
std::uint32_t* CKroCtrl2::GetProfileData(std::uint32_t ch) {
    if (ch > 2) {
        Fail(kErrorArgument);
        return nullptr;
    }
    return m_ProfileData[ch];
}

// ------------------------------------------------------------------------------------------
// Progress

void CKroCtrl2::StartProgressClock() {
    // The start time is taken only when m_ExpectedDuration, as left by the last capture, is
    // positive.
    std::atomic_ref<std::int64_t>(m_CounterFrequency).store(kTicksPerSecond);
    if (std::atomic_ref<double>(m_ExpectedDuration).load() > 0) {
        std::atomic_ref<std::int64_t>(m_CounterStart).store(ClockTicks());
    }
}

void CKroCtrl2::UpdateProgressFromClock() {
    const double expected = std::atomic_ref<double>(m_ExpectedDuration).load();
    // Written negated, so a NaN or non-positive duration leaves Progress0 to the driver.
    if (!(expected > 0)) {
        return;
    }
    const std::int64_t now = ClockTicks();
    std::atomic_ref<std::int64_t>(m_CounterNow).store(now);
    std::atomic_ref<std::int64_t>(m_CounterFrequency).store(kTicksPerSecond);
    const std::int64_t start = std::atomic_ref<std::int64_t>(m_CounterStart).load();
    // Percent of the expected duration that has elapsed. For example, 1.5 s into an expected 2 s
    // gives 75; the clamp keeps the result inside the byte.
    const double percent =
        static_cast<double>(now - start) / static_cast<double>(kTicksPerSecond) / expected * 100.0;
    const double clamped = std::clamp(percent, 0.0, 255.0);
    KRO_SHARED(std::uint8_t, Progress0).store(static_cast<std::uint8_t>(clamped));
}

void CKroCtrl2::ResetProgressStatus() {
    KRO_SHARED(std::uint8_t, Progress0).store(0);
    KRO_SHARED(std::uint8_t, Progress1).store(0);
    KRO_SHARED(std::uint8_t, Progress2).store(0);
}

// Combines the driver's three progress bytes into 0 to 100. Each branch maps the first stage to 0
// to 50 and the second stage to 50 to 100.
int CKroCtrl2::GetCaptureProgressStatus() {
    UpdateProgressFromClock();
    const int p0 = KRO_LOAD(std::uint8_t, Progress0);
    const int p1 = KRO_LOAD(std::uint8_t, Progress1);
    const int p2 = KRO_LOAD(std::uint8_t, Progress2);
    const std::uint32_t mode = KRO_LOAD(std::uint32_t, OperationMode);
    if (mode == kOperationFine) {
        if (p2 == 0) {
            // Each whole step of 11 in Progress1 counts 5 percent, and from 45 on it jumps to 50.
            // For example, p1 = 23 gives 10 and p1 = 99 gives 45, reported as 50.
            const int exposures = 5 * (p1 / 11);
            return exposures >= 45 ? 50 : exposures;
        }
        // Progress2 maps onto 50 to 100; for example, 60 gives 80.
        return std::min(50 + p2 / 2, 100);
    }
    if (mode >= 1 && mode <= 4) {
        if (p2 == 0) {
            return std::min(p0 / 2, 50);
        }
        return std::min(50 + p2 / 2, 100);
    }
    // Any other operation mode reports completion.
    return 100;
}

int CKroCtrl2::GetWhiteBalanceProgressStatus() {
    UpdateProgressFromClock();
    return std::min<int>(KRO_LOAD(std::uint8_t, Progress0), 100);
}

int CKroCtrl2::GetBlackBalanceProgressStatus() {
    // Both measurements report through Progress0, so black balance shares the white balance
    // figure.
    return GetWhiteBalanceProgressStatus();
}

std::uint32_t CKroCtrl2::AbortCaptureImage(int abort) {
    // The flag is cleared again before each shutter or measurement, so an abort only affects the
    // operation running when it is set.
    KRO_SHARED(std::uint32_t, AbortRequest).store(static_cast<std::uint32_t>(abort));
    return 1;
}

std::uint32_t CKroCtrl2::AbortMeasureWhiteBlackBalance(int abort) {
    return AbortCaptureImage(abort);
}

// ------------------------------------------------------------------------------------------
// Capture

int CKroCtrl2::LiveFrameWidth(bool fullScreen) const {
    // The full-screen live frame has the quick size; otherwise the frame has the live size. Axes
    // are exchanged when rotated.
    const int w = fullScreen ? kQuickWidth : kLiveWidth;
    const int h = fullScreen ? kQuickHeight : kLiveHeight;
    return m_Rotated ? h : w;
}

int CKroCtrl2::LiveFrameHeight(bool fullScreen) const {
    const int w = fullScreen ? kQuickWidth : kLiveWidth;
    const int h = fullScreen ? kQuickHeight : kLiveHeight;
    return m_Rotated ? w : h;
}

// A capture is refused before any work when the buffer is null or another program holds the
// camera.
std::uint32_t CKroCtrl2::CaptureImage(void* buffer, int live, int fullScreen,
                                      std::size_t bufferBytes) {
    if (buffer == nullptr) {
        return Fail(kErrorArgument);
    }
    // Each capture claims the lock, but the lock is taken only once while this object holds it.
    if (!ClaimCamera()) {
        return Fail(kErrorCameraInUse);
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    const bool isLive = live != 0;
    // Full screen counts only for live captures; a still ignores fullScreen.
    const bool isFullScreen = isLive && fullScreen != 0;

    m_Record.FactorA = 1.0;
    if (isLive) {
        // A live capture switches the driver to quick or live operation. A still keeps whatever
        // operation mode SetSizeMode or SetLiveMode set.
        KRO_SHARED(std::uint32_t, OperationMode)
            .store(isFullScreen ? kOperationQuick : kOperationLive);
        if (isFullScreen) {
            const bool anyEnhance =
                m_Record.EdgeOn == 1 || m_Record.AutoLevelOn == 1 || m_Record.ContrastOn == 1;
            m_LiveState = (m_LiveEnhance == 1 && anyEnhance) ? kLiveStateEnhanced : kLiveStateLive;
        }
        Wait(1);
    }

    int frameWidth = 0;
    int frameHeight = 0;
    std::uint32_t failure = 0;
    {
        // Scoped so that the image, and the own block of a still, is freed before the analysis;
        // the capture mode it records is the live state.
        CTrueImage2 image(static_cast<std::uint32_t>(m_LiveState));
        // Live frames pass an empty readout rectangle; stills pass the aligned readout rectangle
        // that SetCaptureRect set.
        const RectL readout = isLive ? RectL{} : m_ReadoutRect;
        GB_GetMallocSize(image.frame(), readout, &m_Record);
        const SenslinkFrame& described = image.description();

        // Never hand the driver a buffer that cannot hold what it described.
        if (!image.describedSanely()) {
            // Returns before any pixels are written to the caller's buffer.
            return Fail(kErrorShutter);
        }
        if (isLive) {
            const bool expectedSize = described.width == LiveFrameWidth(isFullScreen) &&
                                      described.height == LiveFrameHeight(isFullScreen);
            // A live frame goes straight into the caller's buffer, so it must have exactly the
            // expected size and, when bufferBytes is given, fit into it.
            if (!expectedSize || (bufferBytes != 0 && image.byteSize() > bufferBytes)) {
                return Fail(kErrorShutter);
            }
            image.lendPixels(out);
        } else {
            // A still is read into the image's own block and only the trim is copied out. The
            // caller's buffer therefore needs just trim width * 3 * height bytes without padding:
            // a 24 x 13 trim needs 936.
            const std::size_t packed =
                static_cast<std::size_t>(m_TrimRect.right - m_TrimRect.left) * 3 *
                static_cast<std::size_t>(m_TrimRect.bottom - m_TrimRect.top);
            const bool holdsTrim =
                described.width >= m_TrimRect.right && described.height >= m_TrimRect.bottom;
            if (!holdsTrim || (bufferBytes != 0 && packed > bufferBytes) || !image.createPixels()) {
                return Fail(kErrorShutter);
            }
            // Progress is cleared for stills only; live frames keep what the driver last reported.
            ResetProgressStatus();
        }

        // Each capture checks power right before the shutter; any result other than 1 ends it with
        // the mapped power error.
        const std::int32_t power = GB_CheckCameraPower(&m_Record);
        if (power != 1) {
            return Fail(PowerCheckError(power));
        }

        // Only quick operation gets an expected duration in seconds (exposure units / units per
        // second); other modes store -1, so UpdateProgressFromClock leaves Progress0 alone.
        const double expected =
            KRO_LOAD(std::uint32_t, OperationMode) == kOperationQuick
                ? static_cast<double>(KRO_LOAD(std::uint32_t, Exposure)) / kExposureUnitsPerSecond
                : -1.0;
        if (expected > 0) {
            std::atomic_ref<std::int64_t>(m_CounterFrequency).store(kTicksPerSecond);
            std::atomic_ref<std::int64_t>(m_CounterStart).store(ClockTicks());
        }
        // Replaced on every capture that reaches the shutter.
        std::atomic_ref<double>(m_ExpectedDuration).store(expected);

        // Clears any abort requested before this shot so that it cannot cancel it.
        KRO_SHARED(std::uint32_t, AbortRequest).store(0);
        const std::int32_t result = GB_OnShutter(image.frame(), readout, 0, &m_Record);

        // If the driver cleared the auto-exposure bit during a live frame while auto exposure is
        // still on, the rebuilt word sets it again.
        if (isLive && m_AutoExposureMode == 1 &&
            (KRO_LOAD(std::uint32_t, ModeWord) & kModeWordAutoExposure) == 0) {
            BuildModeWord();
        }
        // One-shot auto exposure ends once the driver has cleared the pending bit.
        if (m_OneShotAEMode == 1 &&
            (KRO_LOAD(std::uint32_t, ModeWord) & kModeWordOneShotPending) == 0) {
            m_OneShotAEMode = 0;
        }

        // A driver error wins over an abort, and an abort wins over trimming, so an aborted still
        // copies nothing.
        if (result < 0) {
            char line[64];
            std::snprintf(line, sizeof line, "CaptureImage Error 2 : dwResult==%d\n",
                          static_cast<int>(result));
            DebugOutput(line);
            failure = kErrorShutter;
        } else if (KRO_LOAD(std::uint32_t, AbortRequest) == 1) {
            // Consumed here as well as before each shutter.
            KRO_SHARED(std::uint32_t, AbortRequest).store(0);
            failure = kErrorAborted;
        } else if (!isLive) {
            // A refused trim copies nothing into the caller's buffer.
            if (!TrimStill(described, m_TrimRect, out)) {
                failure = kErrorShutter;
            }
        }
        // Kept outside the scope, because the description goes away with the image.
        frameWidth = described.width;
        frameHeight = described.height;
    }  // the frame image goes here; a lent buffer is never freed by it
    if (failure != 0) {
        return Fail(failure);
    }

    // Analysis runs only on normal live frames and reads the caller's buffer; full-screen frames,
    // stills and mode 0 get none.
    if (isLive && !isFullScreen) {
        std::uint32_t analysed = 1;
        if (m_AnalyzeMode == 1) {
            analysed = EvaluateFocus(out, frameWidth, frameHeight);
        } else if (m_AnalyzeMode == 2) {
            analysed = EvaluateProfile(out, frameWidth, frameHeight);
        }
        if (analysed != 1) {
            return Fail(kErrorAnalysis);
        }
    }
    return 1;
}

// ------------------------------------------------------------------------------------------
// Balance measurement

std::uint32_t CKroCtrl2::MeasureWhiteBalance(RectL& r) {
    // The rectangle is checked before anything changes, so a refusal leaves every setting.
    if (SetBalanceRect(r) != 1) {
        return Fail(kErrorBalanceRect);
    }
    // Every state change comes after the rectangle check, so a refused rectangle leaves these as
    // they were.
    m_Record.FactorB = 1.0;
    KRO_SHARED(std::uint8_t, Progress0).store(0);
    KRO_SHARED(std::uint32_t, OperationMode).store(kOperationQuick);
    // A measurement marks the object live, so afterwards GetLiveMode reports 1 and the size
    // getters report live geometry.
    m_LiveState = kLiveStateLive;

    // Like a capture, a measurement brings the camera up first: it may come before any frame.
    if (const std::int32_t power = GB_CheckCameraPower(&m_Record); power != 1) {
        return Fail(PowerCheckError(power));
    }
    CTrueImage2 image;
    // Sized for the doubled balance rectangle; a description that is not sane makes createPixels
    // fail.
    GB_GetMallocSize(image.frame(), m_BalanceRect, &m_Record);
    if (!image.createPixels()) {
        return Fail(kErrorShutter);
    }
    // Sets the start time only when the last capture left a positive expected duration.
    StartProgressClock();
    KRO_SHARED(std::uint32_t, AbortRequest).store(0);
    // A scene too dark to tell a colour is a failure: the balance in force stays, and the user
    // must hear that it did.
    if (GB_WhiteBalance(image.frame(), m_BalanceRect, &m_Record) < 0) {
        return Fail(kErrorBalance);
    }
    return 1;
}

std::uint32_t CKroCtrl2::MeasureBlackBalance() {
    // Like a capture, a measurement brings the camera up first: it may come before any frame.
    if (const std::int32_t power = GB_CheckCameraPower(&m_Record); power != 1) {
        return Fail(PowerCheckError(power));
    }
    m_Record.FactorB = 1.0;
    KRO_SHARED(std::uint32_t, OperationMode).store(kOperationQuick);
    m_LiveState = kLiveStateLive;

    // Orientation is saved and cleared so that the balance is measured unrotated and unflipped; it
    // is put back below on every path.
    const int flip = m_Flip;
    const std::uint32_t direction = m_Direction;
    m_Flip = 0;
    // Angle 0 always passes SetDirection, which also clears m_Rotated and rebuilds the mode word
    // with flip already off.
    SetDirection(0);

    const int autoExposure = m_AutoExposureMode;
    const std::uint32_t exposure = KRO_LOAD(std::uint32_t, Exposure);
    std::uint32_t result = 1;
    // The whole live frame in half-resolution units, doubled by SetBalanceRect. Rotation was just
    // cleared, so the unrotated limits apply.
    RectL whole{0, 0, kLiveWidth, kLiveHeight};
    if (SetBalanceRect(whole) != 1) {
        result = Fail(kErrorBalanceRect);
    } else {
        if (autoExposure == 1) {
            m_AutoExposureMode = 0;
        }
        // A fixed exposure of 80 units is sent while auto exposure is off, and the mode word is
        // rebuilt before the driver measures.
        KRO_SHARED(std::uint32_t, Exposure).store(80);
        SendExposureAndGain();
        BuildModeWord();
        StartProgressClock();
        KRO_SHARED(std::uint32_t, AbortRequest).store(0);
        GB_BlackBalance(m_BalanceRect, &m_Record);
    }

    // Orientation, auto exposure and exposure come back on every path.
    m_Flip = flip;
    // Also restores m_Rotated; the saved angle was accepted once, so it passes again.
    SetDirection(direction);
    m_AutoExposureMode = autoExposure;
    KRO_SHARED(std::uint32_t, Exposure).store(exposure);
    // Another 200 ms of clock time for resending the user's exposure.
    SendExposureAndGain();
    BuildModeWord();
    return result;
}

// ------------------------------------------------------------------------------------------
// Focus and profile evaluation of a live frame (rows padded, bottom row first)

std::uint32_t CKroCtrl2::EvaluateFocus(const std::uint8_t* frame, int width, int height) {
    // Measures sharpness per channel inside the focus rectangle of a live frame whose rows are
    // padded and stored bottom row first.
    const RectL& f = m_FocusRect;
    int x0 = std::min(f.left, f.right);
    int x1 = std::max(f.left, f.right);
    // Picture rows become memory rows, which run bottom up. For example, the default {0, 0, 40,
    // 40} on a 512-row frame covers memory rows 472 to 511.
    int y0 = height - std::max(f.top, f.bottom);
    int y1 = height - std::min(f.top, f.bottom);
    // At least 3 pixels are needed each way, both before and after clipping to the frame.
    if (x0 + 3 > x1 || y0 + 3 > y1) {
        return Fail(kErrorArgument);
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    // A rectangle set before a rotation may lie partly outside the frame.
    if (x0 + 3 > x1 || y0 + 3 > y1) {
        return Fail(kErrorArgument);
    }
    // Live frames have padded bitmap rows, so the stride is the 4-byte-aligned row length, not 3 *
    // width.
    const std::ptrdiff_t rowLength = BitmapRowLength(width);
    const std::uint8_t* block = frame + y0 * rowLength + 3 * static_cast<std::ptrdiff_t>(x0);
    const int w = x1 - x0;
    const int h = y1 - y0;
    // Value 0 is taken from the block with blue and red exchanged, i.e. from byte 0 (blue);
    // measuring in place gives the same numbers as measuring a packed, swapped copy.
    m_FocusData[0] = SharpnessMeasure(block, w, h, rowLength, 0);
    m_FocusData[1] = SharpnessMeasure(block, w, h, rowLength, 1);
    m_FocusData[2] = SharpnessMeasure(block, w, h, rowLength, 2);
    return 1;
}

std::uint32_t CKroCtrl2::EvaluateProfile(const std::uint8_t* frame, int width, int height) {
    // The line is clamped and the arrays cleared before the height check, so a refused frame
    // leaves zeros.
    const std::uint32_t limit = m_Rotated ? kLiveWidth - 1 : kLiveHeight - 1;
    m_ProfileLine = std::min(m_ProfileLine, limit);
    for (auto& channel : m_ProfileData) {
        std::fill(std::begin(channel), std::end(channel), 0u);
    }
    if (static_cast<int>(m_ProfileLine) >= height) {
        return Fail(kErrorArgument);
    }
    // Picture row `line` counted from the top is memory row height - 1 - line.
    const std::ptrdiff_t memoryRow = height - 1 - static_cast<int>(m_ProfileLine);
    const std::uint8_t* row = frame + memoryRow * BitmapRowLength(width);
    // Only kProfileLength columns fit the arrays; wider frames are cut.
    const int columns = std::min(width, kProfileLength);
    for (int x = 0; x < columns; ++x) {
        // Bytes are blue, green, red, so channel 0 gets red and channel 2 gets blue.
        m_ProfileData[0][x] = row[3 * x + 2];
        m_ProfileData[1][x] = row[3 * x + 1];
        m_ProfileData[2][x] = row[3 * x + 0];
    }
    return 1;
}

}  // namespace lumo
