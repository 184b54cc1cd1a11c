#pragma once

// CKroCtrl2: the one object through which the program drives the camera. It keeps the camera
// state, checks every setting, converts rectangles between the three frame geometries and
// hands the state to the driver through the camera record, its first member.
//
// Conventions: operations answer 1 for success and 0 for failure; a failure stores its code
// (GetLastError), which no success clears. Unsigned values are 32-bit, like the record's
// words. Rectangles are RectL (left, top, right, bottom).
//
// Threads: no lock. The record fields the driver, a worker and the UI share (abort request,
// progress bytes, trigger flag, busy, exposure, mode word) and the progress clock are read
// and written atomically through std::atomic_ref, so the object stays a plain value that
// copies member-wise.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/frame_sizes.h"
#include "senslink/camera_record.h"

#define KROCAM_EXPORT __attribute__((visibility("default")))

namespace lumo {

struct SenslinkFrame;

// The camera as pictures name it (Exif Make and Model).
inline constexpr const char* kCameraMake = "Halvern";
inline constexpr const char* kCameraModel = "KROCAM";
inline constexpr std::uint32_t kExposureUnitsPerSecond = 16020;
inline constexpr std::uint32_t kMaxExposureSeconds = 136;
inline constexpr int kProfileLength = kLiveWidth;

// Live state values.
inline constexpr int kLiveStateLive = 0;
inline constexpr int kLiveStateEnhanced = 1;
inline constexpr int kLiveStateOff = 10;

// Error codes kept by GetLastError.
inline constexpr std::uint32_t kErrorArgument = 1;
inline constexpr std::uint32_t kErrorPowerCheck10 = 10;  // 10..14: see the power check
inline constexpr std::uint32_t kErrorPowerOther = 14;
inline constexpr std::uint32_t kErrorShutter = 20;
inline constexpr std::uint32_t kErrorAborted = 21;
inline constexpr std::uint32_t kErrorAnalysis = 30;
inline constexpr std::uint32_t kErrorBalanceRect = 40;
inline constexpr std::uint32_t kErrorBalance = 41;  // measuring or restoring a balance failed
inline constexpr std::uint32_t kErrorCameraInUse = 50;  // another program owns the camera

// ModeWord bits.
inline constexpr std::uint32_t kModeWordBase = 0x1800;
inline constexpr std::uint32_t kModeWordMono = 0x40;
inline constexpr std::uint32_t kModeWordInvert = 0x20;
inline constexpr std::uint32_t kModeWordAutoExposure = 0x10000;
inline constexpr std::uint32_t kModeWordOneShot = 0x410000;
inline constexpr std::uint32_t kModeWordOneShotPending = 0x400000;

class CameraLock;

class KROCAM_EXPORT CKroCtrl2 {
public:
    CKroCtrl2();
    CKroCtrl2(const CKroCtrl2&) = default;
    CKroCtrl2& operator=(const CKroCtrl2&) = default;
    ~CKroCtrl2() = default;

    // --- Construction and power -------------------------------------------------------------
    std::uint32_t SetCameraInitialize();
    // Power cycle (on = 1) or power off; 0 with error 10..14 when the camera does not come up.
    // With camera ownership on (CameraLock::enableForProgram) the first call takes the camera;
    // 0 with error 50 at once, the camera untouched, while another program holds it.
    std::uint32_t SetCameraPower(int on, int option);
    // The owner that refused the camera last ("Lumo1c (pid 812)"); empty when none did.
    const std::string& CameraHolder() const { return m_cameraHolder; }
    // Gives the camera up (copies of this object share one claim); the next power call takes
    // it again.
    void ReleaseCamera();
    int GetCameraPower() const { return m_PowerState; }
    std::uint32_t GetLastError() const { return m_LastError; }
    int GetCameraBusy() const;
    // Asks the driver for the trigger input, then reads and clears the trigger flag.
    int GetExternalTrigger();
    std::uint32_t ResetColorBalance();
    // The white balance gains in force (red, green, blue), and putting back a measured one;
    // error 41 when the camera cannot tell or take them.
    std::uint32_t GetWhiteGains(std::array<double, 3>& rgb);
    std::uint32_t SetWhiteGains(const std::array<double, 3>& rgb);

    // --- Orientation and colour (each success rebuilds the ModeWord) -------------------------
    std::uint32_t SetDirection(std::uint32_t degrees);
    std::uint32_t GetDirection() const { return m_Direction; }
    std::uint32_t SetFlip(int flip);
    int GetFlip() const { return m_Flip; }
    std::uint32_t SetColorMode(std::uint32_t mode);
    std::uint32_t GetColorMode() const { return m_ColorMode; }
    std::uint32_t SetInvertColorMode(int invert);
    int GetInvertColorMode() const { return m_InvertColorMode; }
    std::uint32_t GetBitsPerPixel() const { return m_BitsPerPixel; }

    // --- Geometry and live state ------------------------------------------------------------
    std::uint32_t SetSizeMode(std::uint32_t mode);
    std::uint32_t GetSizeMode() const { return m_SizeMode; }
    std::uint32_t GetSizeWidth() const;
    std::uint32_t GetSizeHeight() const;
    std::uint32_t SetLiveMode(int on);
    int GetLiveMode() const;
    std::uint32_t SetLiveEnhance(int on);
    int GetLiveEnhance() const { return m_LiveEnhance; }
    // Normalises, aligns and clamps r in place; the requested rectangle is clamped to the
    // frame before the trim is derived, and one empty after clamping is refused (error 1,
    // r untouched).
    std::uint32_t SetCaptureRect(RectL& r);
    RectL& GetCaptureRect() { return m_CaptureRect; }
    // r in live geometry; stored doubled (quick geometry) and clamped; r is rewritten.
    std::uint32_t SetBalanceRect(RectL& r);
    RectL& GetBalanceRect() { return m_BalanceRect; }

    // Derived capture rectangles (read-only views for the camera input and tests).
    const RectL& GetReadoutRect() const { return m_ReadoutRect; }
    const RectL& GetAlignedRect() const { return m_AlignedRect; }
    const RectL& GetTrimRect() const { return m_TrimRect; }

    // --- Exposure and gain ------------------------------------------------------------------
    std::uint32_t SetExposureTime(std::uint32_t units);
    // which = 0: the record's exposure (the driver may have changed it); 1: units per second.
    std::uint32_t GetExposureTime(std::uint32_t which);
    std::uint32_t SetGain(std::uint32_t gain, int apply);
    std::uint32_t GetGain() const { return m_Gain; }

    // --- In-camera enhancement ----------------------------------------------------------------
    std::uint32_t SetContrastEnhanceMode(int on);
    int GetContrastEnhanceMode() const;
    std::uint32_t SetContrastEnhance(std::uint32_t level);
    std::uint32_t GetContrastEnhance() const;
    std::uint32_t SetAutoLevelEnhanceMode(int on);
    int GetAutoLevelEnhanceMode() const;
    std::uint32_t SetAutoLevelEnhance(std::uint32_t level);
    std::uint32_t GetAutoLevelEnhance() const;
    std::uint32_t SetEdgeEnhanceMode(int on);
    int GetEdgeEnhanceMode() const;
    std::uint32_t SetEdgeEnhance(std::uint32_t level);
    std::uint32_t GetEdgeEnhance() const;

    // --- Auto exposure ------------------------------------------------------------------------
    std::uint32_t SetAutoExpRect(RectL& r);
    RectL& GetAutoExpRect() { return m_AutoExpRect; }
    int SetAutoExposure(int mode, RectL& r, int level, int cmp);
    int SetOneShotAutoExposure(RectL& r, int level, int cmp);
    int GetAutoExposureMode() const { return m_AutoExposureMode; }
    int GetOneShotAEMode() const { return m_OneShotAEMode; }
    int GetAECMPGain() const { return m_AECMPGain; }

    // --- Cooling and gamma --------------------------------------------------------------------
    std::uint32_t SetCoolingMode(int mode);
    int GetCoolingMode();
    std::uint32_t SetCameraGamma(double gamma);
    double GetCameraGamma();
    // Which of trigger input, tone, enhancement and cooling the camera offers (kCameraOffers...
    // bits); the simulated camera offers them all.
    std::uint32_t GetCameraFeatures() const;

    // --- Analysis settings and results ------------------------------------------------------
    std::uint32_t SetAnalyzeMode(std::uint32_t mode);
    std::uint32_t GetAnalyzeMode() const { return m_AnalyzeMode; }
    std::uint32_t SetFocusRect(RectL& r);
    RectL& GetFocusRect() { return m_FocusRect; }
    // Mean of the three focus values.
    std::uint32_t GetFocusData() const;
    // Focus value i (0 blue, 1 green, 2 red sharpness); 0 for i > 2.
    std::uint32_t GetFocusData(std::uint32_t i) const;
    std::uint32_t SetProfileLine(std::uint32_t line);
    std::uint32_t GetProfileLine() const { return m_ProfileLine; }
    // The 686 values of channel ch (0 red, 1 green, 2 blue); null with error 1 for ch > 2.
    std::uint32_t* GetProfileData(std::uint32_t ch);

    // --- Capture, balance measurement, abort and progress -----------------------------------
    // live = 1: the whole frame (686 x 512, or 1372 x 1024 with fullScreen = 1; exchanged while
    // rotated) straight into buffer, rows padded to 4 bytes, bottom row first. live = 0: the
    // capture rectangle as packed rows of 3 * width bytes, bottom row first. bufferBytes, when
    // not 0, is the size of buffer: a frame that would not fit fails with error 20.
    std::uint32_t CaptureImage(void* buffer, int live, int fullScreen, std::size_t bufferBytes = 0);
    std::uint32_t AbortCaptureImage(int abort);
    void ResetProgressStatus();
    int GetCaptureProgressStatus();
    // r in live geometry (rewritten like SetBalanceRect); error 40 when it is refused.
    std::uint32_t MeasureWhiteBalance(RectL& r);
    std::uint32_t MeasureBlackBalance();
    std::uint32_t AbortMeasureWhiteBlackBalance(int abort);
    int GetWhiteBalanceProgressStatus();
    int GetBlackBalanceProgressStatus();

    // The camera record as the driver sees it.
    CameraRecord& Record() { return m_Record; }
    const CameraRecord& Record() const { return m_Record; }

private:
    void InitializeRecord();
    void BuildModeWord();
    void SendExposureAndGain();
    std::uint32_t PowerCheckError(std::int32_t result) const;
    std::uint32_t CheckAreaRect(RectL& r, RectL& stored);
    void StartProgressClock();
    void UpdateProgressFromClock();
    std::uint32_t Fail(std::uint32_t code) {
        m_LastError = code;
        return 0;
    }
    std::uint32_t EvaluateFocus(const std::uint8_t* frame, int width, int height);
    std::uint32_t EvaluateProfile(const std::uint8_t* frame, int width, int height);
    int LiveFrameWidth(bool fullScreen) const;
    int LiveFrameHeight(bool fullScreen) const;

    // Must stay the first member: its address is what the driver gets.
    alignas(8) CameraRecord m_Record;

    int m_PowerState = 0;
    std::uint32_t m_Direction = 0;
    int m_Rotated = 0;
    int m_Flip = 0;
    RectL m_ReadoutRect;
    RectL m_CaptureRect;
    RectL m_AlignedRect;
    RectL m_TrimRect;
    int m_LiveState = kLiveStateOff;
    std::uint32_t m_ColorMode = 0;
    std::uint32_t m_BitsPerPixel = 24;
    int m_InvertColorMode = 0;
    RectL m_BalanceRect;
    std::uint32_t m_SizeMode = 0;
    std::uint32_t m_Gain = 0;
    std::uint32_t m_ExposureUnitsPerSecond = kExposureUnitsPerSecond;
    std::uint32_t m_AnalyzeMode = 0;
    RectL m_FocusRect;
    std::uint32_t m_FocusData[3] = {};
    std::uint32_t m_ProfileLine = 256;
    std::uint32_t m_ProfileData[3][kProfileLength] = {};
    std::uint32_t m_LastError = 0;
    int m_LiveEnhance = 0;
    // Progress clock: seconds, and clock ticks (nanoseconds) of the shared clock.
    alignas(8) double m_ExpectedDuration = -1.0;
    alignas(8) std::int64_t m_CounterFrequency = 0;
    alignas(8) std::int64_t m_CounterStart = 0;
    alignas(8) std::int64_t m_CounterNow = 0;
    // fine width, fine height, quick width, quick height, live width, live height
    std::uint32_t m_FrameGeometry[6] = {};
    std::uint32_t m_MaxExposureSeconds = kMaxExposureSeconds;
    int m_AutoExposureMode = 0;
    int m_OneShotAEMode = 0;
    int m_AELevel = 1;
    int m_AECMPGain = 100;
    RectL m_AutoExpRect;
    int m_CoolingMode = 1;
    double m_CameraGamma = 0.45;
    // Ownership of the camera across processes (shared by copies of this object).
    std::shared_ptr<CameraLock> m_cameraLock;
    std::string m_cameraHolder;

    bool ClaimCamera();
};

}  // namespace lumo
