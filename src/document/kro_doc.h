#pragma once

// CKroDoc: the one document. It holds every setting (each a public field m_<Key> named after
// its INI key), the picture on screen (PictureState), the pending error and the retouch list,
// and it embeds the one camera control object, to which the camera operations pass settings.

#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "base/frame_sizes.h"
#include "camera/camera_port.h"
#include "camera/kro_ctrl2.h"
#include "document/command_id.h"
#include "document/command_line.h"
#include "document/document_host.h"
#include "document/error_report.h"
#include "document/exposure_table.h"
#include "document/ini_file.h"
#include "document/picture_state.h"
#include "document/setting_codecs.h"
#include "document/setting_groups.h"
#include "document/setting_observers.h"
#include "document/setting_paths.h"
#include "document/setting_registry.h"
#include "document/tool_window_exclusion.h"
#include "imaging/image_file_type.h"

namespace lumo {

class CKroErrorControl;

// One entry of the retouch edit list: an operation kind and up to six parameters.
struct RetouchOp {
    std::int32_t kind = 0;
    std::array<std::int32_t, 6> params{};
};

struct StartupOptions {
    CommandLine commandLine;
    std::string programPath;     // empty: currentProgramPath()
    std::string settingsFolder;  // empty: settingsFolderFor(programPath)
    DocumentHost* host = nullptr;
};

inline constexpr int kProgramVersion = 90;
inline constexpr const char* kDocumentTitle = "Halvern LUMO-1";
inline constexpr std::size_t kRetouchCapacity = 100;
inline constexpr std::uint32_t kDefaultExposureScale = 12816;
inline constexpr int kScaleCount = 8;

class CKroDoc final : public ErrorReport {
public:
    CKroDoc();
    ~CKroDoc();
    CKroDoc(const CKroDoc&) = delete;
    CKroDoc& operator=(const CKroDoc&) = delete;

    // ---- Start-up and settings files ------------------------------------------------------
    // Initialises the camera, reads the settings (command line /c /i /r applied), checks
    // them and applies AE area, AE rectangle and cooling; then parses the structured texts.
    void Startup(const StartupOptions& options);
    // Writes USER, SYSTEM, CAMERA and the ExposureTable section to the close target in one atomic
    // write. The destructor calls it once when Startup ran and it was not called.
    bool WriteSettingsAtClose();
    // A program that only borrows the settings (the headless capture) leaves every settings file
    // as it found it: nothing is written at close.
    void KeepSettingsFilesUnchanged() { m_closed = true; }
    // Writes the USER section into a setting file (other content of the file is kept).
    bool SaveSettingFile(const std::string& path);
    // Reads the USER section of a setting file, which becomes the current setting file.
    bool LoadSettingFile(const std::string& path);
    void CheckSettings();
    // The section registries (USER, SYSTEM) as built for this document.
    const SettingSection& UserSection() const { return m_user; }
    const SettingSection& SystemSection() const { return m_system; }
    const SettingPaths& Paths() const { return m_paths; }
    const std::string& IniPath() const { return m_paths.iniPath; }
    const std::string& TdtPath() const { return m_paths.tdtPath; }
    const std::string& ErrorLogPath() const { return m_paths.errorLogPath; }
    const std::string& SettingFilePath() const { return m_settingFilePath; }
    // The setting file named at start-up that could not be read (the INI's settings were used).
    const std::string& UnreadSettingFile() const { return m_unreadSettingFile; }
    // The INI model read at start-up (empty with /r).
    const IniFile& StartupIni() const { return m_startupIni; }
    void SetHost(DocumentHost* host) { m_host = host; }
    DocumentHost* Host() const { return m_host; }
    // Indices of the scale texts that did not parse at start-up ("ERROR in ScaleSetting").
    const std::vector<int>& ScaleErrors() const { return m_scaleErrors; }
    std::string VersionText() const;  // "0.90"
    const std::string& Title() const { return m_title; }

    // ---- Camera operations: store the setting and pass it to the camera -------------------
    // The camera as the route, the processes and the windows use it.
    CameraService& Camera() { return m_cameraPort; }
    // The camera control object itself, whose settings the operations here keep; tests read
    // the camera's state through it.
    CKroCtrl2& CameraControl() { return m_Ctrl; }
    int SetGain(std::int16_t step);
    int SetExposure(std::uint32_t units);
    int SetExposureSeconds(double seconds);
    double GetExposureSeconds();
    int SetResolution(std::int16_t index, int zoom, int interpolation);
    int SetDirectionCode(int code);
    int SetColorMode(std::uint32_t mode);
    int SetInvertColorMode(std::uint32_t invert);
    int SetCooling(std::uint32_t on);
    int SetAeAreaPreset(std::uint32_t size);
    int SetAeRect(const RectL& rect);
    int SetCameraMode(int mode);
    void ApplyEnhancement();
    int AutoExposure(int on, RectL& rect, int flag, int level);
    int OneShotAutoExposure(RectL& rect, int flag, int level);
    // The AE target level of a compensation step -8 ... +8 (clamped).
    std::int32_t AeTargetLevel(int step) const;
    int MeasureWhiteBalance(RectL& rect);
    // Keeps the camera's balance after a measurement, so the next start puts it back.
    void KeepMeasuredWhiteBalance();
    // The kept balance (red, green, blue); false while none was measured.
    bool MeasuredWhiteBalance(std::array<double, 3>& rgb) const;
    int MeasureBlackBalance();
    int GetProgress(int what);
    void Abort(int flag);
    std::uint32_t GetFocusValue();
    void SetFocusValueFrom3(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    std::uint32_t FocusValue() const { return m_focusValue.load(std::memory_order_relaxed); }
    int SetGamma(double gamma);
    double GetGamma();
    std::uint32_t ExposureScale() const { return m_exposureScale; }

    // ---- Picture state --------------------------------------------------------------------
    PictureState& Picture() { return m_picture; }
    const PictureState& Picture() const { return m_picture; }
    // Refuses values outside 0-4; repeat = 1 sets the last caption again unchanged.
    int SetImageState(int state, int repeat = 0);
    ImageState GetImageState() const { return m_picture.State(); }
    std::string Caption() const { return m_picture.Caption(); }
    std::string CaptionPath() const { return m_picture.CaptionPath(); }
    void SetLoadPath(const std::string& path);
    const std::string& GetLoadPath() const { return m_LoadPath; }
    void SetSavePath(const std::string& path, std::int32_t format, std::int32_t bits,
                     std::int32_t quality);
    const std::string& GetSavePath() const { return m_SavePath; }
    // Records the capture settings in force as the current picture's capture conditions.
    // Also starts the picture's record: the time of the last MarkExposureStart, the exposure
    // and the calibration selected for the shot.
    void SnapshotCaptureInfo();
    // Notes the local time as the start of the exposure being taken.
    void MarkExposureStart();
    // The local time of exposure starts; the system's unless a test sets one.
    void SetWallClock(std::function<std::tm()> clock) { m_wallClock = std::move(clock); }
    CaptureInfo GetCaptureInfo() const { return m_picture.Info(); }
    void SetImageSize(int width, int height) { m_picture.SetSize(width, height); }
    int SetTrimCenter(int x, int y);
    void SetFocusMarkPosition(int x, int y);
    void SetProfileRow(std::int16_t row);
    void SetWhiteBalanceRect(const RectL& rect);
    void ClearWhiteBalanceRect();
    void SetBlackBalanceRect(const RectL& rect);
    void ClearBlackBalanceRect();
    // Zoom tool commands: ZoomRect -> 1, ArrowTool -> 0, HandTool -> 2; others are ignored.
    // The number form takes the number an action carries.
    void SetZoomToolCommand(CommandId command);
    void SetZoomToolCommand(int command) { SetZoomToolCommand(static_cast<CommandId>(command)); }
    int ZoomTool() const { return m_zoomTool; }
    void SetMeasuringTool(int value) { m_measuringTool = value; }
    int MeasuringTool() const { return m_measuringTool; }
    // "Fixed Window Size": toggles WindowSizeMode and tells the user it applies next time.
    void ToggleFixedWindowSize();

    // Rectangles of the working state.
    const RectL& TrimRect() const { return m_trimRect; }
    const RectL& CaptureRect() const { return m_captureRect; }
    const RectL& LiveRect() const { return m_liveRect; }
    const RectL& CropRect() const { return m_cropRect; }
    const RectL& WhiteBalanceRect() const { return m_WhiteBalanceRect; }
    const RectL& BlackBalanceRect() const { return m_BlackBalanceRect; }
    bool WhiteBalanceRectSet() const { return m_whiteRectSet; }
    bool BlackBalanceRectSet() const { return m_blackRectSet; }
    RectL AeRect() const {
        return {static_cast<std::int32_t>(m_AeAreaLeft), static_cast<std::int32_t>(m_AeAreaTop),
                static_cast<std::int32_t>(m_AeAreaRight),
                static_cast<std::int32_t>(m_AeAreaBottom)};
    }
    int CaptureWidth() const { return m_captureWidth; }
    int CaptureHeight() const { return m_captureHeight; }
    int LiveWidth() const { return m_liveWidth; }
    int LiveHeight() const { return m_liveHeight; }
    int ResolutionFactor() const { return m_factor; }
    int CameraModeSelector() const { return m_cameraMode; }
    bool StillModeSelected() const { return m_stillMode; }

    // ---- Pending error --------------------------------------------------------------------
    void SetPendingError(int code, int subCode) override;
    // False when nothing is pending; else the pair.
    bool GetPendingError(int& code, int& subCode) const;
    void ClearPendingError() override;
    bool IsPending() const { return (m_pendingWord.load() & kPendingFlag) != 0; }
    // Reports a pending error through the error control (it stays pending until the next
    // operation clears it); false when nothing was pending.
    bool ReportPendingError(CKroErrorControl& control) const;

    // ---- Retouch edit list ----------------------------------------------------------------
    // The new entry's index, or -1 when the list is full.
    int AppendRetouch(const RetouchOp& op);
    void ClearRetouch() { m_retouch.clear(); }
    const std::vector<RetouchOp>& RetouchList() const { return m_retouch; }

    // ---- Scale calibrations and annotation defaults --------------------------------------
    const ScaleRecord& Scale(int index) const;
    // Refuses an index outside 0-7 and a name that cannot be stored (comma, line break).
    bool SetScale(int index, const ScaleRecord& record);
    std::string& ScaleText(int index);

    // ---- Settings by feature ----------------------------------------------------------------
    // A group is read and written whole; a write that changes it tells the observers (on the UI
    // thread, like every settings write). A loaded setting file or INI is announced as All.
    PrintLayoutSettings PrintLayout() const;
    void SetPrintLayout(const PrintLayoutSettings& settings);
    ColourBalanceSettings ColourBalance() const;
    void SetColourBalance(const ColourBalanceSettings& settings);
    ShadingSettings Shading() const;
    void SetShading(const ShadingSettings& settings);
    TimeLapseSettings TimeLapse() const;
    void SetTimeLapse(const TimeLapseSettings& settings);
    SaveSettings Save() const;
    void SetSave(const SaveSettings& settings);
    // The camera follows a changed enhancement or colour mode at once.
    OptionSettings Options() const;
    void SetOptions(const OptionSettings& settings);
    WindowSettings Window() const;
    void SetWindow(const WindowSettings& settings);
    SettingObservers& Observers() { return m_observers; }

    // ---- Working flags (shared with worker threads) ----------------------------------------
    std::atomic<std::uint32_t> m_liveGrab{0};
    std::atomic<std::uint32_t> m_highResLive{0};
    std::atomic<std::uint32_t> m_timeLapseRunning{0};
    std::atomic<std::uint32_t> m_lastResult{0};
    std::atomic<std::uint32_t> m_fullSize{1};
    std::atomic<std::uint32_t> m_whiteAreaSelecting{0};
    std::atomic<std::uint32_t> m_blackAreaSelecting{0};
    std::atomic<std::uint32_t> m_liveAtBaseZoom{0};
    std::atomic<std::uint32_t> m_previewLoading{0};
    std::atomic<std::uint32_t> m_settingsLoading{0};
    std::atomic<std::uint32_t> m_abort{0};

    // The persistent settings below take their defaults from the registry
    // (kro_doc_registry.cpp), which the constructor applies. Two start from the constructor
    // instead: the balance rectangles, which a start-up read replaces only with a complete
    // rectangle text, and the parsed scale records, made from the default scale texts.
    // ---- USER: texts -----------------------------------------------------------------------
    // Cut to the registry's buffer size when read: 259 characters for the folder, 255 for the
    // others.
    std::string m_SaveFolder;
    std::string m_SavePrefix;
    std::string m_SaveBody;
    std::string m_ExpString;
    // ---- USER: integers --------------------------------------------------------------------
    std::uint32_t m_Sensitivity{};
    std::uint32_t m_ExposureTime{};
    std::uint32_t m_FinePhotoMode{};
    std::uint32_t m_FineMode{};
    std::uint32_t m_QuickPhotoMode{};
    std::uint32_t m_FileFormat{};
    std::uint32_t m_AutoSave{};
    std::uint32_t m_LiveWindowLeft{};
    std::uint32_t m_Flip{};
    std::uint32_t m_Direction{};
    std::uint32_t m_WBSampleRect{};
    std::uint32_t m_FocusTargetState{};
    std::uint32_t m_FocusTargetDocking{};
    std::uint32_t m_AeAreaDisplayState{};
    std::uint32_t m_AeAreaDisplaySize{};
    std::uint32_t m_AeOn{};
    std::uint32_t m_AeCont{};
    std::uint32_t m_AeAreaLeft{};
    std::uint32_t m_AeAreaTop{};
    std::uint32_t m_AeAreaRight{};
    std::uint32_t m_AeAreaBottom{};
    std::uint32_t m_Cooling{};
    std::uint32_t m_Tone{};
    std::uint32_t m_AeCmp{};  // -8 ... +8 kept in its unsigned 32-bit form
    std::uint32_t m_EnableTimeLapse{};
    std::uint32_t m_ResizeSave{};
    std::uint32_t m_ResizeSaveSize{};
    std::uint32_t m_AutoPrint{};
    std::uint32_t m_AutoEnhance{};
    std::uint32_t m_ContrastOffset{};
    std::uint32_t m_SharpnessOffset{};
    std::uint32_t m_LevelOffset{};
    std::uint32_t m_ColorMode{};
    std::uint32_t m_IntervalHour{};
    std::uint32_t m_IntervalMin{};
    std::uint32_t m_IntervalSec{};
    std::uint32_t m_TotalShots{};
    std::uint32_t m_ImageProfileState{};
    std::int16_t m_ImageProfilePosition{};
    std::int32_t m_FocusPosition_x{};
    std::int32_t m_FocusPosition_y{};
    std::int32_t m_PrintLayoutType{};
    std::uint32_t m_PrintLayoutTitle{};
    std::uint32_t m_AutoNoiseReduction{};
    std::uint32_t m_ShootTargetPoint_x{};
    std::uint32_t m_ShootTargetPoint_y{};
    std::uint32_t m_RGBOption{};
    std::uint32_t m_RGBLive{};
    std::int16_t m_RGBRed{};
    std::int16_t m_RGBGreen{};
    std::int16_t m_RGBBlue{};
    std::uint32_t m_ShadingOption{};
    std::uint32_t m_ShadingLive{};
    std::int32_t m_ShadingLevel{};
    std::uint32_t m_AutoEnhanceLive{};
    std::uint32_t m_ExternalTrigger{};
    // The 17 AE target levels, step -8 (CMPP8) ... +8 (CMPM8).
    std::int32_t m_CMPP8{}, m_CMPP7{}, m_CMPP6{}, m_CMPP5{}, m_CMPP4{}, m_CMPP3{}, m_CMPP2{},
        m_CMPP1{}, m_CMPP0{}, m_CMPM1{}, m_CMPM2{}, m_CMPM3{}, m_CMPM4{}, m_CMPM5{}, m_CMPM6{},
        m_CMPM7{}, m_CMPM8{};

    // ---- SYSTEM: texts ---------------------------------------------------------------------
    RectL m_WhiteBalanceRect{};
    RectL m_BlackBalanceRect{};
    std::string m_LoadPath;
    std::string m_SavePath;
    std::string m_SaveName;
    std::string m_AnnText;
    std::string m_AnnRect;
    std::string m_AnnEllipse;
    std::string m_AnnPolygon;
    std::string m_AnnFreeLine;
    std::string m_AnnLine;
    std::string m_AnnPolyLine;
    std::string m_Scale0, m_Scale1, m_Scale2, m_Scale3, m_Scale4, m_Scale5, m_Scale6, m_Scale7;
    std::string m_PrintTitleFont;
    // ---- SYSTEM: integers ------------------------------------------------------------------
    std::int16_t m_GainLevel{};
    std::int16_t m_ShootExposureTimeParameter{};
    std::int16_t m_LiveExposureTimeParameter{};
    std::int16_t m_ShootExposureMode{};
    std::int16_t m_ShootZoomMode{};
    std::int16_t m_ShootInterpolationMode{};
    std::int16_t m_LiveInterpolationMode{};
    std::int16_t m_ShootBufferSize{};
    std::int16_t m_LiveBufferSize{};
    std::uint32_t m_Dir90{};
    std::int16_t m_RotateReverseMode{};
    std::uint32_t m_MonochromeMode{};
    std::uint32_t m_InvertColorMode{};
    std::int32_t m_SaveFormat{};
    std::int32_t m_SaveBits{};
    std::int32_t m_SaveQuality{};
    std::uint32_t m_ScaleOnLive{};
    std::uint32_t m_ScaleOnCaptured{};
    std::int32_t m_ScaleSelect{};
    std::int32_t m_PrintFontSize{};
    std::int32_t m_WindowSizeMode{};
    RectL m_WindowPlacement{};
    std::string m_WhiteBalanceGains;

    // ---- Parsed structured settings --------------------------------------------------------
    FontRecord m_AnnTextFont;
    ShapeAttributes m_AnnRectAttr;
    ShapeAttributes m_AnnEllipseAttr;
    ShapeAttributes m_AnnPolygonAttr;
    LineAttributes m_AnnFreeLineAttr;
    LineAttributes m_AnnLineAttr;
    LineAttributes m_AnnPolyLineAttr;
    FontRecord m_PrintTitleFontRecord;
    std::array<ScaleRecord, kScaleCount> m_Scales;

    // The exposure time tables: read with the INI file at start-up, written at close.
    ExposureTable m_ExposureTable;

    // The annotation palette and the scale dialog exclude each other (not a setting).
    ToolWindowExclusion m_toolWindows;

private:
    void BuildRegistries();
    void ReadCameraSection(const IniFile& ini);
    void WriteCameraSection(IniFile& ini) const;
    void ParseStructuredSettings(bool report);
    void FormatStructuredSettings();
    void RecomputeTrimRect();
    void UpdateCaption();
    CaptionInputs CaptionSource() const;
    void Refresh(std::uint32_t hint);
    void EnableWindow(bool enable);
    int ApplySizeModeForStill();

    CKroCtrl2 m_Ctrl;
    CameraPort m_cameraPort{m_Ctrl};
    DocumentHost* m_host = nullptr;
    SettingSection m_user;
    SettingSection m_system;
    SettingPaths m_paths;
    IniFile m_startupIni;
    std::string m_settingFilePath;
    std::string m_unreadSettingFile;
    bool m_started = false;
    bool m_closed = false;
    std::string m_title;
    std::vector<int> m_scaleErrors;

    PictureState m_picture;
    std::uint32_t m_exposureScale = kDefaultExposureScale;
    int m_zoomTool = 0;
    int m_measuringTool = 0;
    std::atomic<std::uint32_t> m_focusValue{0};  // written by the live worker, read by the panel

    RectL m_trimRect{0, 0, kFineWidth, kFineHeight};
    RectL m_captureRect{0, 0, kLiveWidth, kLiveHeight};
    RectL m_liveRect{0, 0, kLiveWidth, kLiveHeight};
    RectL m_cropRect{0, 0, kFineWidth, kFineHeight};
    bool m_whiteRectSet = false;
    bool m_blackRectSet = false;
    int m_captureWidth = kFineWidth;
    int m_captureHeight = kFineHeight;
    int m_liveWidth = kLiveWidth;
    int m_liveHeight = kLiveHeight;
    int m_factor = 6;
    int m_cameraMode = 0;
    bool m_stillMode = false;

    // Workers set the pending error while the UI thread reads it: flag, code and sub-code live
    // in one atomic word so a reader never sees a code of one error with the sub-code of another.
    static constexpr std::uint64_t kPendingFlag = 1ULL << 63;
    std::atomic<std::uint64_t> m_pendingWord{0};
    std::vector<RetouchOp> m_retouch;
    std::function<std::tm()> m_wallClock;
    std::string m_exposureStart;  // "YYYY:MM:DD HH:MM:SS"
    SettingObservers m_observers;
};

}  // namespace lumo
