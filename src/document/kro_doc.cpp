/*
 * Holds the program's settings and the state of the current picture, and connects them to the
 * camera control and the host window. Startup() initialises the camera, reads the INI and an
 * optional separate setting file into the user and system registries, the camera section and the
 * exposure table, and then turns text settings into records. WriteSettingsAtClose() formats the
 * records back into text and merges everything into the close target. The destructor calls it when
 * Startup() ran and no close write has happened yet. LoadSettingFile() and SaveSettingFile()
 * exchange only the user section with another file, and the picture methods keep the image state,
 * caption, capture info, trim rectangle, pending error and retouch list.
 */
#include "document/kro_doc.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "document/error_control.h"
#include "document/length_units.h"
#include "document/message_strings.h"
#include "document/number_text.h"
#include "document/setting_file_check.h"
#include "senslink/camera_choice.h"

namespace lumo {
namespace {

constexpr const char* kCameraSection = "CAMERA";

}  // namespace

CKroDoc::CKroDoc() {
    // Reserving the full capacity up front means the list never reallocates, because
    // AppendRetouch() stops at kRetouchCapacity.
    m_retouch.reserve(kRetouchCapacity);
    m_Scales = {};
    for (int i = 0; i < kScaleCount; ++i) {
        m_Scales[static_cast<std::size_t>(i)] = defaultScaleRecord(i);
    }
    BuildRegistries();
    // Until a file is read every setting holds its registry default.
    const IniFile nothing;
    // An empty model also leaves the camera offsets at 0, 4 and 0 and names no driver.
    readSection(m_user, nothing);
    readSection(m_system, nothing);
    ReadCameraSection(nothing);
    // The balance rectangles start out here; a start-up read replaces them only with a
    // complete rectangle text (the default text when the key is absent).
    m_WhiteBalanceRect = RectL{135, 103, 185, 153};
    m_BlackBalanceRect = RectL{135, 103, 185, 153};
}

CKroDoc::~CKroDoc() {
    // m_closed is set at the start of WriteSettingsAtClose(), so a close write that already ran is
    // not repeated here, even if it failed. Nothing is written before Startup() has completed.
    if (m_started && !m_closed) {
        WriteSettingsAtClose();
    }
    m_title = kCaptionBase;
}

std::string& CKroDoc::ScaleText(int index) {
    std::string* texts[kScaleCount] = {&m_Scale0, &m_Scale1, &m_Scale2, &m_Scale3,
                                       &m_Scale4, &m_Scale5, &m_Scale6, &m_Scale7};
    // An index outside 0 to kScaleCount - 1 falls back to slot 0 instead of failing; Scale() does
    // the same.
    return *texts[(index >= 0 && index < kScaleCount) ? index : 0];
}

const ScaleRecord& CKroDoc::Scale(int index) const {
    return m_Scales[static_cast<std::size_t>((index >= 0 && index < kScaleCount) ? index : 0)];
}

bool CKroDoc::SetScale(int index, const ScaleRecord& record) {
    // A rejected record leaves the slot unchanged.
    if (index < 0 || index >= kScaleCount || !isValidScaleName(record.name)) {
        return false;
    }
    m_Scales[static_cast<std::size_t>(index)] = record;
    return true;
}

std::string CKroDoc::VersionText() const {
    char digits[8];
    // Only the last three digits are used, with the first placed before the dot: a value of 1234
    // becomes 234 and shows as 2.34, and 105 shows as 1.05.
    std::snprintf(digits, sizeof digits, "%03d", kProgramVersion % 1000);
    return std::string(1, digits[0]) + "." + (digits + 1);
}

// ---- Start-up and settings files ---------------------------------------------------------

void CKroDoc::ReadCameraSection(const IniFile& ini) {
    m_LevelOffset = ini.getInt(kCameraSection, "nAutoLevelStd", 0);
    m_SharpnessOffset = ini.getInt(kCameraSection, "EdgeAppLevelStd", 4);
    m_ContrastOffset = ini.getInt(kCameraSection, "ContrastLevelStd", 0);
    // The camera the driver drives (sim, aravis, aravis:DEVICE-ID); read before the first
    // driver call, and weaker than the command line and SENSLINK_CAMERA.
    if (const auto driver = ini.find(kCameraSection, "Driver"); driver && !driver->empty()) {
        chooseCamera(*driver, CameraChoiceSource::Settings);
    }
}

// Only the three offsets are written, so a Driver key already in the file is left as it stands.
void CKroDoc::WriteCameraSection(IniFile& ini) const {
    ini.writeString(kCameraSection, "nAutoLevelStd", formatUnsigned(m_LevelOffset));
    ini.writeString(kCameraSection, "EdgeAppLevelStd", formatUnsigned(m_SharpnessOffset));
    ini.writeString(kCameraSection, "ContrastLevelStd", formatUnsigned(m_ContrastOffset));
}

void CKroDoc::CheckSettings() {
    checkRanges(m_user);
}

void CKroDoc::Startup(const StartupOptions& options) {
    m_host = options.host;

    // The camera is initialised before any setting is read. An exposure scale of 0 from it keeps
    // the earlier value.
    m_Ctrl.SetCameraInitialize();
    const std::uint32_t scale = m_Ctrl.GetExposureTime(1);
    if (scale != 0) {
        m_exposureScale = scale;
    }
    RectL focus{0, 0, 50, 50};
    m_Ctrl.SetFocusRect(focus);

    const std::string programPath =
        options.programPath.empty() ? currentProgramPath() : options.programPath;
    const std::string folder =
        options.settingsFolder.empty() ? settingsFolderFor(programPath) : options.settingsFolder;
    m_paths = resolveSettingPaths(options.commandLine, programPath, folder);
    m_settingFilePath = m_paths.settingFilePath;

    IniFile ini;
    IniFile userFile;
    // With reset set, no file is loaded and every section is read from an empty model.
    if (!m_paths.reset) {
        ini.load(m_paths.iniPath);
        // A setting file that cannot be read leaves the user's settings to the INI: starting on
        // defaults would write them over the INI at close.
        if (m_paths.userSource != m_paths.iniPath &&
            (!settingFileProblem(m_paths.userSource).empty() ||
             !userFile.load(m_paths.userSource))) {
            m_unreadSettingFile = m_paths.userSource;
            m_paths.userSource = m_paths.iniPath;
            m_paths.settingFilePath.clear();
            m_settingFilePath.clear();
        }
    }
    // The user section comes from the INI unless a separate setting file was read successfully
    // above.
    readSection(m_user, m_paths.userSource == m_paths.iniPath ? ini : userFile);
    readSection(m_system, ini);
    ReadCameraSection(ini);
    m_ExposureTable.ReadExposureTable(IniSectionAccess(ini, ExposureTable::kSectionName));
    m_startupIni = std::move(ini);
    CheckSettings();

    // The stored AE rectangle is saved before the preset is applied. It is put back only if it has
    // a positive width and height.
    const RectL saved = AeRect();
    SetAeAreaPreset(m_AeAreaDisplaySize);
    if (saved.right - saved.left > 0 && saved.bottom - saved.top > 0) {
        SetAeRect(saved);
    }
    SetCooling(m_Cooling);
    // A balance the camera refuses is forgotten rather than kept as if it were in force.
    if (std::array<double, 3> rgb{}; MeasuredWhiteBalance(rgb) && m_Ctrl.SetWhiteGains(rgb) != 1) {
        m_WhiteBalanceGains.clear();
    }

    m_title = kDocumentTitle;
    ParseStructuredSettings(true);
    // m_started is set only after every step above, so the destructor writes settings only after a
    // complete start-up.
    m_started = true;
    m_closed = false;
}

// m_scaleErrors is emptied first, so it lists by index only the scales that fail in this pass.
// With report set and a host present, one message is shown for each failure.
void CKroDoc::ParseStructuredSettings(bool report) {
    parseFontRecord(m_AnnText, m_AnnTextFont);
    parseShapeAttributes(m_AnnRect, m_AnnRectAttr);
    parseShapeAttributes(m_AnnEllipse, m_AnnEllipseAttr);
    parseShapeAttributes(m_AnnPolygon, m_AnnPolygonAttr);
    parseLineAttributes(m_AnnFreeLine, m_AnnFreeLineAttr);
    parseLineAttributes(m_AnnLine, m_AnnLineAttr);
    parseLineAttributes(m_AnnPolyLine, m_AnnPolyLineAttr);
    parseFontRecord(m_PrintTitleFont, m_PrintTitleFontRecord);
    m_scaleErrors.clear();
    for (int i = 0; i < kScaleCount; ++i) {
        if (!parseScaleRecord(ScaleText(i), m_Scales[static_cast<std::size_t>(i)])) {
            m_scaleErrors.push_back(i);
            if (report && m_host != nullptr) {
                m_host->ShowMessage("ERROR in ScaleSetting", kCaptionError, MessageIcon::Error);
            }
        }
    }
}

void CKroDoc::FormatStructuredSettings() {
    m_AnnText = formatFontRecord(m_AnnTextFont);
    m_AnnRect = formatShapeAttributes(m_AnnRectAttr);
    m_AnnEllipse = formatShapeAttributes(m_AnnEllipseAttr);
    m_AnnPolygon = formatShapeAttributes(m_AnnPolygonAttr);
    m_AnnFreeLine = formatLineAttributes(m_AnnFreeLineAttr);
    m_AnnLine = formatLineAttributes(m_AnnLineAttr);
    m_AnnPolyLine = formatLineAttributes(m_AnnPolyLineAttr);
    m_PrintTitleFont = formatFontRecord(m_PrintTitleFontRecord);
    // Every scale text is rebuilt from its record, so a record changed with SetScale() reaches the
    // file.
    for (int i = 0; i < kScaleCount; ++i) {
        ScaleText(i) = formatScaleRecord(m_Scales[static_cast<std::size_t>(i)]);
    }
}

bool CKroDoc::WriteSettingsAtClose() {
    // Set before anything can fail, so the destructor does not try again.
    m_closed = true;
    FormatStructuredSettings();
    const std::string& target = m_paths.closeTarget;
    // With no close target, false is returned, but the structured texts have already been
    // refreshed.
    if (target.empty()) {
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(target).parent_path();
    if (!parent.empty()) {
        // The error code is not checked; the caller gets only the result of save().
        std::filesystem::create_directories(parent, ec);
    }
    IniFile ini;
    // The existing target is loaded first, so keys, sections and comments the document does not
    // write are kept. A missing file gives an empty model.
    ini.load(target);
    writeSection(m_user, ini);
    writeSection(m_system, ini);
    WriteCameraSection(ini);
    m_ExposureTable.WriteExposureTable(IniSectionAccess(ini, ExposureTable::kSectionName));
    return ini.save(target);
}

bool CKroDoc::SaveSettingFile(const std::string& path) {
    IniFile file;
    // Only the user section is merged into whatever the file already holds.
    file.load(path);
    writeSection(m_user, file);
    return file.save(path);
}

bool CKroDoc::LoadSettingFile(const std::string& path) {
    // Nothing changes for a file that cannot be read (the caller reports why).
    IniFile file;
    if (!settingFileProblem(path).empty() || !file.load(path)) {
        return false;
    }
    // The path is taken before reading, so the caption built at the end names the new file.
    m_settingFilePath = path;
    EnableWindow(false);
    m_settingsLoading = 1;
    // The live window side from before the read is remembered so it can be compared afterwards.
    const std::uint32_t liveLeft = m_LiveWindowLeft;

    readSection(m_user, file);
    CheckSettings();

    {
        // When there is a host, the live pause lasts only for the refresh and ends before the
        // observers are told.
        std::optional<LivePause> pause;
        if (m_host != nullptr) {
            pause.emplace(*m_host);
        }
        Refresh(kHintSettingsLoaded);
    }
    m_observers.Notify(SettingGroup::All);
    // A live window side that changed with the file is not kept as read: the old value comes back
    // and the host swaps the displays instead.
    if (m_LiveWindowLeft != liveLeft) {
        m_LiveWindowLeft = liveLeft;
        if (m_host != nullptr) {
            m_host->SwapDisplays();
        }
    }
    UpdateCaption();
    EnableWindow(true);
    // m_settingsLoading stays 1 through the refresh, the notification and the caption update.
    m_settingsLoading = 0;
    return true;
}

// ---- Picture state -----------------------------------------------------------------------

void CKroDoc::Refresh(std::uint32_t hint) {
    if (m_host != nullptr) {
        m_host->Refresh(hint, false);
    }
}

void CKroDoc::EnableWindow(bool enable) {
    if (m_host != nullptr) {
        m_host->EnableUserInterface(enable);
    }
}

int CKroDoc::SetImageState(int state, int repeat) {
    // An invalid state returns 0 and changes nothing, not even the caption.
    if (!PictureState::IsValidState(state)) {
        return 0;
    }
    const auto next = static_cast<ImageState>(state);
    std::string caption;
    // With repeat 1 the state changes but the host gets the current caption again; any other value
    // recomposes the caption from CaptionSource().
    if (repeat == 1) {
        m_picture.SetState(next);  // the caption stays as it is
        caption = m_picture.Caption();
    } else {
        caption = m_picture.SetState(next, CaptionSource());
    }
    if (m_host != nullptr) {
        m_host->CaptionChanged(caption);
    }
    return 1;
}

CaptionInputs CKroDoc::CaptionSource() const {
    return {m_AutoSave == 1, m_SavePath, m_LoadPath, m_settingFilePath};
}

void CKroDoc::UpdateCaption() {
    const std::string caption = m_picture.ComposeCaption(CaptionSource());
    if (m_host != nullptr) {
        m_host->CaptionChanged(caption);
    }
}

void CKroDoc::SetLoadPath(const std::string& path) {
    m_LoadPath = path;
}

void CKroDoc::SetSavePath(const std::string& path, std::int32_t format, std::int32_t bits,
                          std::int32_t quality) {
    m_SavePath = path;
    m_SaveFormat = format;
    m_SaveBits = bits;
    m_SaveQuality = quality;
}

void CKroDoc::MarkExposureStart() {
    std::tm local{};
    // When an injected wall clock is set, it is used instead of the system's local time.
    if (m_wallClock) {
        local = m_wallClock();
    } else {
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &local);
    }
    m_exposureStart = exifDateTime(local);
}

void CKroDoc::SnapshotCaptureInfo() {
    CaptureInfo c;
    // The enhancement offsets are recorded only when auto enhance is 1; otherwise contrast, level
    // and sharpness are 0.
    const bool enhance = m_AutoEnhance == 1;
    c.version = static_cast<std::int16_t>(kProgramVersion);
    c.fine = static_cast<std::int32_t>(m_FineMode);
    // The resize code is the save size plus one when resizing is on, so size 0 gives code 1 and no
    // resizing gives 0.
    c.resize = m_ResizeSave != 0 ? static_cast<std::int32_t>(m_ResizeSaveSize) + 1 : 0;
    c.contrast = enhance ? static_cast<std::int32_t>(m_ContrastOffset) : 0;
    c.level = enhance ? static_cast<std::int32_t>(m_LevelOffset) : 0;
    c.sharpness = enhance ? static_cast<std::int32_t>(m_SharpnessOffset) : 0;
    c.direction = static_cast<std::int32_t>(m_Direction);
    c.flip = static_cast<std::int32_t>(m_Flip);
    c.colorMode = static_cast<std::int32_t>(m_ColorMode);
    c.sensitivity = static_cast<std::int32_t>(m_Sensitivity);
    // The exposure is stored negated: for an exposure time of 100, 0u - 100 is 4294967196, which
    // reads as -100 as a signed 32-bit value.
    c.exposure = static_cast<std::int32_t>(0u - m_ExposureTime);
    c.retouched = 0;
    m_picture.SnapshotInfo(c);

    PictureRecord record;
    record.origin = PictureOrigin::Shot;
    record.taken = m_exposureStart;
    record.exposure = exposureFraction(m_ExposureTime, m_exposureScale);
    record.fine = c.fine != 0;
    // Codes outside 0 to 3 are recorded as 0.
    record.resizeCode = c.resize >= 0 && c.resize <= 3 ? c.resize : 0;
    record.sensitivity = c.sensitivity;
    record.version = c.version;
    record.make = kCameraMake;
    record.model = kCameraModel;
    // A selection out of range falls back to scale 0 through Scale().
    const ScaleRecord& scale = Scale(m_ScaleSelect);
    // No calibration is recorded when the selected scale gives no pixel size.
    if (const std::optional<double> fineSize = pixelSizeMetres(scale)) {
        // A Quick pixel covers three Fine ones; a reduced save makes each pixel larger.
        const double size =
            *fineSize * (record.fine ? 1.0 : 3.0) / resizeFactorOfCode(record.resizeCode);
        record.calibration = PictureCalibration{size, pixelSizeUnit(scale)};
    }
    m_picture.SetRecord(std::move(record));
}

int CKroDoc::SetTrimCenter(int x, int y) {
    // Signed coordinates are stored as their 32-bit pattern, and RecomputeTrimRect() turns them
    // back into signed values.
    m_ShootTargetPoint_x = static_cast<std::uint32_t>(x);
    m_ShootTargetPoint_y = static_cast<std::uint32_t>(y);
    RecomputeTrimRect();
    return 1;
}

void CKroDoc::RecomputeTrimRect() {
    const std::int64_t w = m_captureWidth;
    const std::int64_t h = m_captureHeight;
    // The stored centre is read back as the signed value it was set from.
    const std::int64_t cx =
        static_cast<std::int64_t>(static_cast<std::int32_t>(m_ShootTargetPoint_x)) * m_factor;
    const std::int64_t cy =
        static_cast<std::int64_t>(static_cast<std::int32_t>(m_ShootTargetPoint_y)) * m_factor;
    // With factor 6 and a capture 502 wide, x 100 gives centre 600 and left 600 - 251 = 349. That
    // is odd, so it becomes 348.
    std::int64_t left = cx - w / 2;
    std::int64_t top = cy - h / 2;
    // Odd offsets move one down, even below zero: -3 % 2 is -1 here, so -3 becomes -4 before the
    // clamp at 0.
    if (top % 2 != 0) {
        top -= 1;
    }
    if (left % 2 != 0) {
        left -= 1;
    }
    // A factor of 6 selects the Fine sensor size; any other factor selects the Quick one.
    const std::int64_t sensorW = m_factor == 6 ? kFineWidth : kQuickWidth;
    const std::int64_t sensorH = m_factor == 6 ? kFineHeight : kQuickHeight;
    // The far edges are clamped before the near ones, so a capture larger than the sensor still
    // starts at 0 and runs past the far edge.
    if (left + w > sensorW) {
        left = sensorW - w;
    }
    if (top + h > sensorH) {
        top = sensorH - h;
    }
    if (left < 0) {
        left = 0;
    }
    if (top < 0) {
        top = 0;
    }
    m_trimRect = RectL{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                       static_cast<std::int32_t>(left + w), static_cast<std::int32_t>(top + h)};
}

void CKroDoc::SetFocusMarkPosition(int x, int y) {
    m_FocusPosition_x = x;
    m_FocusPosition_y = y;
    Refresh(kHintFocusMark);
}

void CKroDoc::SetProfileRow(std::int16_t row) {
    EnableWindow(false);
    m_ImageProfilePosition = row;
    Refresh(kHintProfileRow);
    EnableWindow(true);
}

void CKroDoc::SetWhiteBalanceRect(const RectL& rect) {
    m_WhiteBalanceRect = rect;
    // The flag records whether a rectangle was chosen; the Clear methods reset both the rectangle
    // and its flag.
    m_whiteRectSet = true;
}

void CKroDoc::ClearWhiteBalanceRect() {
    m_WhiteBalanceRect = RectL{};
    m_whiteRectSet = false;
}

void CKroDoc::SetBlackBalanceRect(const RectL& rect) {
    m_BlackBalanceRect = rect;
    m_blackRectSet = true;
}

void CKroDoc::ClearBlackBalanceRect() {
    m_BlackBalanceRect = RectL{};
    m_blackRectSet = false;
}

void CKroDoc::SetZoomToolCommand(CommandId command) {
    int tool = -1;
    switch (command) {
        case CommandId::ZoomRect:
            tool = 1;
            break;
        case CommandId::ArrowTool:
            tool = 0;
            break;
        case CommandId::HandTool:
            tool = 2;
            break;
        default:
            // Other commands return before the UI is disabled or any hint is sent.
            return;
    }
    EnableWindow(false);
    m_zoomTool = tool;
    Refresh(kHintZoomTool);
    EnableWindow(true);
}

void CKroDoc::ToggleFixedWindowSize() {
    // Any value other than 0 becomes 0, and only 0 becomes 1. The new mode is only stored here,
    // and the host shows a caution.
    m_WindowSizeMode = m_WindowSizeMode == 0 ? 1 : 0;
    if (m_host != nullptr) {
        m_host->ShowMessage(messageString(kMsgEffectiveNextTime), kCaptionCautionMixed,
                            MessageIcon::Warning);
    }
}

// ---- Pending error and retouch list --------------------------------------------------------

void CKroDoc::SetPendingError(int code, int subCode) {
    // Flag, code and sub-code are stored in one atomic word, so a reader sees them together, and a
    // later call replaces an earlier error. The code keeps only its low 31 bits, so -1 reads back
    // as 2147483647; the sub-code keeps all 32 bits and comes back with its sign.
    m_pendingWord.store(
        kPendingFlag |
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(code) & 0x7fffffffU) << 32) |
        static_cast<std::uint32_t>(subCode));
}

bool CKroDoc::GetPendingError(int& code, int& subCode) const {
    const std::uint64_t word = m_pendingWord.load();
    if ((word & kPendingFlag) == 0) {
        // code and subCode are left untouched when no error is pending.
        return false;
    }
    code = static_cast<int>((word >> 32) & 0x7fffffffU);
    subCode = static_cast<int>(static_cast<std::uint32_t>(word));
    return true;
}

void CKroDoc::ClearPendingError() {
    m_pendingWord.store(0);
}

bool CKroDoc::ReportPendingError(CKroErrorControl& control) const {
    int code = 0;
    int subCode = 0;
    if (!GetPendingError(code, subCode)) {
        return false;
    }
    // Reporting does not clear the error; only ClearPendingError() does.
    control.Report(code, subCode);
    return true;
}

int CKroDoc::AppendRetouch(const RetouchOp& op) {
    // When the list is full, -1 is returned and the list is unchanged; otherwise the new entry's
    // index is returned.
    if (m_retouch.size() >= kRetouchCapacity) {
        return -1;
    }
    m_retouch.push_back(op);
    return static_cast<int>(m_retouch.size() - 1);
}

}  // namespace lumo
