/*
 * Builds the capture chain without a window and drives it. Open creates the document, error
 * control, buffers, processes, file output and flow controller, wires them, takes the camera and
 * builds the routes; Close releases the camera and destroys them. Shoot, LiveFrame, MeasureBalance
 * and LibraryCapture each hold a BusyScope, which counts the work and marks it busy under the
 * parts mutex, so Abort can keep raising the document's abort until that piece of work ends.
 * EnterMode switches the camera mode only when a setting changed, the mode differs or an abort is
 * in force, and errors come back as HeadlessError values built from the error table's code pairs.
 */
#include "app/headless_capture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "camera/camera_lock.h"
#include "camera/kro_ctrl2.h"
#include "document/error_control.h"
#include "document/exposure_table.h"
#include "document/hint_bits.h"
#include "document/kro_doc.h"
#include "document/setting_paths.h"
#include "flow/buffer_control.h"
#include "flow/ccd_input.h"
#include "flow/document_link.h"
#include "flow/flow_control.h"
#include "lumo_version.h"
#include "output/create_file_name.h"
#include "output/document_file_names.h"
#include "output/error_detail.h"
#include "output/file_output.h"
#include "output/save_document_link.h"
#include "process/process_document_link.h"
#include "process/resize_process.h"
#include "process/rgb_process.h"
#include "process/shading_process.h"
#include "senslink/camera_choice.h"

namespace lumo {

namespace cid = component_id;

namespace {

// SetFine's fallback resolution indices, used when the stored fine index is outside 1-9 or the
// stored quick index is outside 11-13.
constexpr std::int16_t kFineFirst = 0;
constexpr std::int16_t kQuickFirst = 10;

}  // namespace

// The displays of the window's routes: here the picture stays in the buffer table.
class HeadlessNoDisplay final : public CKroImageOutput {};

// Members are built in declaration order, so the document exists before the links made from it;
// the flow controller, declared last, is destroyed first.
struct HeadlessCapture::Parts {
    CKroDoc doc;
    DocumentLink link{doc};
    ProcessDocumentLink processLink{doc};
    SaveDocumentLink saveLink{doc};
    std::unique_ptr<CKroErrorControl> errors;
    CKroBufferControl buffers;
    CKroCCDInput camera;
    CKroShadingProcess shading;
    CKroRGBProcess rgb;
    CKroResizeProcess resize;
    CKroFileOutput fileOutput;
    HeadlessNoDisplay mainDisplay;
    HeadlessNoDisplay subDisplay;
    CKroFlowControl flow;
};

// Gives "code:subCode message"; for an ok error this is "0:0 " with nothing after the space.
std::string HeadlessError::text() const {
    std::string out = std::to_string(code) + ":" + std::to_string(subCode) + " " + message;
    return out;
}

// Line breaks in the table message become spaces so the error stays on one line. The detail is
// looked up with `path` as both files, and an empty detail adds nothing.
HeadlessError HeadlessCapture::ErrorFor(int code, int subCode, const std::string& path) {
    HeadlessError error;
    error.code = code;
    error.subCode = subCode;
    error.message = std::string(CKroErrorControl::MessageFor(code, subCode));
    for (char& c : error.message) {
        if (c == '\n') {
            c = ' ';
        }
    }
    const std::string detail = errorDetail(code, subCode, ErrorFiles{path, path});
    if (!detail.empty()) {
        error.message += ": " + detail;
    }
    return error;
}

HeadlessCapture::HeadlessCapture(HeadlessOptions options) : m_options(std::move(options)) {}

HeadlessCapture::~HeadlessCapture() {
    Close();
}

CKroDoc& HeadlessCapture::Document() {
    return m_parts->doc;
}

HeadlessError HeadlessCapture::Open() {
    if (m_open) {
        return {};
    }
    // An unknown camera name fails as 110:7 before anything is built.
    if (!m_options.camera.empty() &&
        !chooseCamera(m_options.camera, CameraChoiceSource::CommandLine)) {
        HeadlessError error;
        error.code = 110;
        error.subCode = 7;
        error.message = "no camera is called " + m_options.camera;
        return error;
    }
    if (!m_options.camera.empty()) {
        // The driver's choice is fixed by its first call: a process drives one camera.
        CameraChoice wanted;
        CameraChoice::parse(m_options.camera, wanted);
        const CameraChoice active = activeCameraChoice();
        if (wanted.kind != active.kind || wanted.deviceId != active.deviceId) {
            HeadlessError error = ErrorFor(CKroCCDInput::kErrorCode, 7);
            error.message += ": this program already drives the camera " +
                             CameraLock::activeCameraName() + "; one program drives one camera";
            return error;
        }
    }
    CameraLock::enableForProgram(m_options.program);
    {
        // Created under the mutex because Abort reads m_parts under the same lock.
        const std::lock_guard<std::mutex> guard(m_partsMutex);
        m_parts = std::make_unique<Parts>();
    }
    Parts& p = *m_parts;

    StartupOptions startup;
    if (!m_options.settingsFile.empty()) {
        startup.commandLine.settingFileGiven = true;
        startup.commandLine.settingFile = m_options.settingsFile;
    }
    if (!m_options.iniFile.empty()) {
        startup.commandLine.iniFileGiven = true;
        startup.commandLine.iniFile = m_options.iniFile;
    }
    if (m_options.programPath.empty()) {
        // Not the running program (an interpreter, say): the settings an installed window keeps
        // in the user's config folder.
        startup.settingsFolder = settingsFolderFor("/nonexistent/" + std::string(kProgramName));
        startup.programPath = startup.settingsFolder + "/" + kProgramName;
    } else {
        startup.programPath = m_options.programPath;
    }
    // The settings files are kept unchanged here and again after each LoadSettings.
    p.doc.Startup(startup);
    p.doc.KeepSettingsFilesUnchanged();

    p.errors = std::make_unique<CKroErrorControl>(p.doc.ErrorLogPath(), nullptr);
    p.buffers.SetErrorControl(p.errors.get());
    p.camera.AttachCameraDocument(&p.link);
    p.shading.AttachProcessDocument(&p.processLink);
    p.rgb.AttachProcessDocument(&p.processLink);
    p.resize.AttachProcessDocument(&p.processLink);
    p.fileOutput.AttachSaveDocument(&p.saveLink);
    // All seven components share the one buffer table.
    for (CKroComponent* c :
         std::initializer_list<CKroComponent*>{&p.camera, &p.shading, &p.rgb, &p.resize,
                                               &p.fileOutput, &p.mainDisplay, &p.subDisplay}) {
        c->SetBufferControl(&p.buffers);
    }
    p.flow.AttachDocument(&p.link);
    p.flow.SetBufferControl(&p.buffers);
    p.flow.SetErrorControl(p.errors.get());
    // The flow controller's slots are filled by component id; BuildRoutes at the end of Open uses
    // them.
    p.flow.SetInput(cid::kCameraInput, &p.camera);
    p.flow.SetProcess(cid::kResize, &p.resize);
    p.flow.SetProcess(cid::kColour, &p.rgb);
    p.flow.SetProcess(cid::kShading, &p.shading);
    p.flow.SetOutput(cid::kMainDisplay, &p.mainDisplay);
    p.flow.SetOutput(cid::kSubDisplay, &p.subDisplay);
    p.flow.SetOutput(cid::kFileOutput, &p.fileOutput);

    // The window's start: the camera is taken and its power state checked.
    p.camera.PowerOff();
    p.camera.CheckPower(1);
    CKroCtrl2& control = p.doc.CameraControl();
    // A camera held by another program shows only as the control's last error after CheckPower.
    // The parts are dropped, so the object stays closed and Open can be tried again.
    if (control.GetLastError() == kErrorCameraInUse) {
        HeadlessError error = ErrorFor(CKroCCDInput::kErrorCode, CKroCCDInput::kCameraInUse);
        error.cameraBusy = true;
        // The holder is appended only when the table message does not already name it.
        if (error.message.find(control.CameraHolder()) == std::string::npos) {
            error.message += ": the camera is in use by " + control.CameraHolder();
        }
        const std::lock_guard<std::mutex> guard(m_partsMutex);
        m_parts.reset();
        return error;
    }
    // Every hint bit goes to each of the four components before the routes are built.
    for (std::uint32_t bit : {hint::kCameraInput, hint::kColour, hint::kResize, hint::kShading}) {
        p.camera.OnUpdateHint(bit);
        p.rgb.OnUpdateHint(bit);
        p.resize.OnUpdateHint(bit);
        p.shading.OnUpdateHint(bit);
    }
    p.flow.BuildRoutes();
    // Makes the first EnterMode switch the camera mode.
    m_modeDirty = true;
    m_open = true;
    return {};
}

// ReleaseCamera runs outside the lock, and the reset happens under it. The destructor calls this
// even when Open never ran or failed, so m_parts is checked first.
void HeadlessCapture::Close() {
    if (m_parts) {
        m_parts->doc.CameraControl().ReleaseCamera();
    }
    const std::lock_guard<std::mutex> guard(m_partsMutex);
    m_parts.reset();
    m_open = false;
}

bool HeadlessCapture::EnterMode(int mode) {
    CKroDoc& doc = m_parts->doc;
    // Switching the camera's mode settles for a while (as every abort does): done only when
    // the mode or its settings changed, or an abort is still in force.
    if (!m_modeDirty && doc.CameraModeSelector() == mode && doc.m_abort.load() == 0) {
        // For example, a second Shoot right after another, with no setting changed and no abort
        // left, returns here without switching.
        return false;
    }
    doc.SetCameraMode(mode);
    m_modeDirty = false;
    return true;
}

bool HeadlessCapture::SetOrientation(int code) {
    // A rejected code leaves m_modeDirty as it was.
    if (m_parts->doc.SetDirectionCode(code) == 0) {
        return false;
    }
    // The orientation is applied at the next mode switch.
    m_modeDirty = true;
    return true;
}

int HeadlessCapture::Orientation() const {
    return m_parts->doc.m_RotateReverseMode;
}

void HeadlessCapture::SetFine(bool fine) {
    m_modeDirty = true;
    CKroDoc& doc = m_parts->doc;
    doc.m_FineMode = fine ? 1 : 0;
    const auto finePhoto = static_cast<std::int16_t>(doc.m_FinePhotoMode);
    const auto quickPhoto = static_cast<std::int16_t>(doc.m_QuickPhotoMode);
    // A stored quick index of 5, for instance, is outside 11-13, so 10 is used.
    const std::int16_t index =
        fine ? (finePhoto >= 1 && finePhoto <= 9 ? finePhoto : kFineFirst)
             : (quickPhoto >= 11 && quickPhoto <= 13 ? quickPhoto : kQuickFirst);
    doc.SetResolution(index, 1, 2);
}

bool HeadlessCapture::Fine() const {
    return m_parts->doc.m_FineMode != 0;
}

bool HeadlessCapture::SetExposureSeconds(double seconds) {
    // The negated test also rejects NaN, which fails both comparisons.
    if (!(seconds >= kExposureLowerLimit && seconds <= kExposureUpperLimit)) {
        return false;
    }
    CKroDoc& doc = m_parts->doc;
    doc.SetExposureSeconds(seconds);
    // The stored exposure is read back from the camera control after the set.
    doc.m_ExposureTime = doc.CameraControl().GetExposureTime(0);
    return true;
}

double HeadlessCapture::ExposureSeconds() const {
    return m_parts->doc.GetExposureSeconds();
}

bool HeadlessCapture::SetSensitivity(int step) {
    // A step outside 0-2 changes nothing; the gain and m_Sensitivity both get the same step.
    if (step < 0 || step > 2) {
        return false;
    }
    CKroDoc& doc = m_parts->doc;
    doc.SetGain(static_cast<std::int16_t>(step));
    doc.m_Sensitivity = static_cast<std::uint32_t>(step);
    return true;
}

// The outermost camera call of one thread marks the work under way; its start and end are
// ordered with Abort's requests, so a request meant for one piece of work never reaches the next.
class HeadlessCapture::BusyScope {
public:
    explicit BusyScope(HeadlessCapture& owner) : m_owner(owner) {
        const std::lock_guard<std::mutex> guard(m_owner.m_partsMutex);
        if (m_owner.m_depth++ == 0) {
            m_owner.m_work.fetch_add(1);
            m_owner.m_busy.store(true);
        }
    }
    ~BusyScope() {
        const std::lock_guard<std::mutex> guard(m_owner.m_partsMutex);
        // m_work is never decremented, because it counts pieces begun: Abort tells a new piece
        // from the one it saw by this count.
        if (--m_owner.m_depth == 0) {
            m_owner.m_busy.store(false);
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    HeadlessCapture& m_owner;
};

// The flag is set first so that work not yet begun sees it. Then m_work is sampled, and under the
// mutex the document's abort is raised every 5 ms while that same work stays busy. With nothing
// running, the abort is raised once and Abort returns, leaving it in force for EnterMode to
// notice.
void HeadlessCapture::Abort() {
    m_abortRequested.store(true);
    const std::uint64_t work = m_work.load();
    for (;;) {
        {
            const std::lock_guard<std::mutex> guard(m_partsMutex);
            if (m_work.load() != work) {
                return;  // that work ended and another began: it is not ours to stop
            }
            if (m_parts) {
                m_parts->doc.Abort(1);
            }
            if (!m_busy.load()) {
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void HeadlessCapture::ClearAbort() {
    // Only the flag is cleared; the document's abort is left as Abort set it.
    m_abortRequested.store(false);
}

void HeadlessCapture::BeginSeries(const SaveTarget& target) {
    CKroDoc& doc = m_parts->doc;
    if (!target.folder.empty()) {
        doc.m_SaveFolder = target.folder;
    }
    // The folder changes only when one is given. A next name is created with existing files
    // avoided, and the returned path is not kept.
    CreateNextFileName(doc, ExistingFiles::Avoided);
}

ShotResult HeadlessCapture::Shoot(const std::optional<SaveTarget>& save) {
    const BusyScope busy(*this);
    ShotResult result;
    Parts& p = *m_parts;
    CKroDoc& doc = p.doc;
    // Clears an error left by an earlier call, so only this shot's error is reported.
    doc.ClearPendingError();
    // An abort requested before the shot returns it as aborted without touching the camera.
    if (m_abortRequested.load()) {
        result.error.aborted = true;
        return result;
    }
    // Full size is set only for shoot exposure mode 5.
    doc.m_fullSize = doc.m_ShootExposureMode == 5 ? 1 : 0;
    EnterMode(0);
    // A still buffer that cannot be prepared gives 1:1.
    if (p.flow.PrepareBuffer(p.flow.GetStillBufferIndex(), 0) == 0) {
        result.error = ErrorFor(1, 1);
        return result;
    }
    p.camera.OnUpdateHint(hint::kCameraInput);
    doc.m_AutoSave = save ? 1 : 0;
    if (save) {
        doc.m_SaveFolder = save->folder.empty() ? doc.m_SaveFolder : save->folder;
        // The settings' save block is copied, given the target's file format and written back.
        SaveSettings settings = doc.Save();
        settings.fileFormat = static_cast<std::uint32_t>(save->fileFormat);
        doc.SetSave(settings);
        doc.m_AutoSave = 1;
        // Time-stamped names for a series, otherwise the template's next free name. An empty path
        // ends the shot as 420:3 for the target's folder.
        const std::string path = save->timeStamped
                                     ? CreateTimeStampedFileName(doc)
                                     : CreateNextFileName(doc, ExistingFiles::Avoided);
        if (path.empty()) {
            result.error = ErrorFor(420, 3, save->folder);
            return result;
        }
    }
    p.flow.BuildRoutes();
    // Reset before the run, so only this run's result counts.
    doc.m_lastResult = 0;
    p.flow.RunCapture();
    int code = 0;
    int subCode = 0;
    // A pending error wins. Otherwise a result other than 1, or an abort requested meanwhile,
    // marks the shot as aborted.
    if (doc.GetPendingError(code, subCode)) {
        result.error = ErrorFor(code, subCode, save ? doc.GetSavePath() : std::string());
    } else if (doc.m_lastResult.load() != 1 || m_abortRequested.load()) {
        result.error.aborted = true;
    }
    // The still is fetched in every case, but a clone is returned only on success.
    const Image still = p.buffers.Fetch(p.flow.GetStillBufferIndex());
    if (result.error.ok()) {
        result.picture = still.clone();
        result.record = doc.Picture().Record();
        if (save) {
            result.savedPath = doc.GetSavePath();
            // The thumbnail path is given only when the file output reports that it wrote one.
            if (p.fileOutput.LastOutcome().thumbnailWritten) {
                result.thumbnailPath = p.fileOutput.LastOutcome().thumbnailPath;
            }
        }
    }
    return result;
}

HeadlessError HeadlessCapture::LiveFrame(Image& out) {
    const BusyScope busy(*this);
    Parts& p = *m_parts;
    CKroDoc& doc = p.doc;
    doc.ClearPendingError();
    const short live = p.flow.GetLiveBufferIndex();
    // The live buffer is prepared only when the mode switched or the buffer is still empty;
    // failing there gives 1:1.
    if ((EnterMode(1) || p.buffers.Fetch(live).isNull()) && p.flow.PrepareBuffer(live, 1) == 0) {
        return ErrorFor(1, 1);
    }
    doc.m_liveGrab = 1;
    // The camera library clears its abort request as a frame starts: a request that came
    // between frames is honoured here.
    if (m_abortRequested.load()) {
        HeadlessError error;
        error.aborted = true;
        return error;
    }
    const int answer = p.camera.Execute(live);
    // An abort requested during the frame overrides both a pending error and the answer.
    if (m_abortRequested.load()) {
        HeadlessError error;
        error.aborted = true;
        return error;
    }
    int code = 0;
    int subCode = 0;
    if (doc.GetPendingError(code, subCode)) {
        return ErrorFor(code, subCode);
    }
    if (answer != 1) {
        HeadlessError error;
        error.aborted = m_abortRequested.load();
        if (!error.aborted) {
            // A frame that failed with no error and no abort is reported as a misfire.
            error = ErrorFor(110, CKroCCDInput::kMisfired);
        }
        return error;
    }
    // Unlike Shoot, no clone is made.
    out = p.buffers.Fetch(live);
    return {};
}

}  // namespace lumo

namespace lumo {

HeadlessError HeadlessCapture::LoadSettings(const std::string& path) {
    CKroDoc& doc = m_parts->doc;
    if (!doc.LoadSettingFile(path)) {
        // A file that fails to load returns 120:1 with its path, before any hint or mode change.
        return ErrorFor(120, 1, path);
    }
    doc.KeepSettingsFilesUnchanged();
    m_modeDirty = true;
    Parts& p = *m_parts;
    // Only the three processes get the hints here. The camera's settings reach it through
    // m_modeDirty at the next mode switch.
    for (std::uint32_t bit : {hint::kCameraInput, hint::kColour, hint::kResize, hint::kShading}) {
        p.rgb.OnUpdateHint(bit);
        p.resize.OnUpdateHint(bit);
        p.shading.OnUpdateHint(bit);
    }
    // Picks the resolution for the loaded fine mode and marks the mode dirty again.
    SetFine(doc.m_FineMode != 0);
    return {};
}

HeadlessError HeadlessCapture::MeasureBalance(bool black) {
    const BusyScope busy(*this);
    Parts& p = *m_parts;
    CKroDoc& doc = p.doc;
    doc.ClearPendingError();
    // The balance mode, as the window measures: the balance area is in its geometry.
    EnterMode(2);
    const unsigned long answer = p.flow.MeasureBalance(black ? 1 : 0);
    int code = 0;
    int subCode = 0;
    if (doc.GetPendingError(code, subCode)) {
        return ErrorFor(code, subCode);
    }
    // Without a pending error, an answer of 0 is an abort when one was requested. Otherwise it is
    // an error with code 0 and a message, which ok() still rejects because the message is not
    // empty.
    if (answer == 0) {
        HeadlessError error;
        error.aborted = m_abortRequested.load();
        if (!error.aborted) {
            error.message = black ? "BlackBalance failed" : "WhiteBalance failed";
        }
        return error;
    }
    return {};
}

HeadlessError HeadlessCapture::AutoExposure(int step) {
    CKroDoc& doc = m_parts->doc;
    RectL rect = doc.AeRect();
    const int level = doc.AeTargetLevel(step);
    doc.OneShotAutoExposure(rect, 1, level);
    // The camera settles the exposure over the live frames that follow, as under the window's
    // one-shot timer.
    Image frame;
    HeadlessError error;
    // Takes live frames until the camera reports that one-shot AE has ended, at most 30, and stops
    // at the first failed frame. If it settles after 4 frames, 4 are taken.
    for (int i = 0; i < 30 && doc.CameraControl().GetOneShotAEMode() != 0; ++i) {
        error = LiveFrame(frame);
        if (!error.ok()) {
            break;
        }
    }
    // The final exposure is applied and read back even after a failed frame, and that frame's
    // error is returned.
    doc.AutoExposure(0, rect, 1, level);
    doc.m_ExposureTime = doc.CameraControl().GetExposureTime(0);
    return error;
}

HeadlessError HeadlessCapture::FocusValue(std::uint32_t& value) {
    CKroCtrl2& control = m_parts->doc.CameraControl();
    const std::uint32_t mode = control.GetAnalyzeMode();
    // Analyse mode 1 is set for one live frame, and the previous mode is restored afterwards. The
    // value is read even when the frame failed.
    control.SetAnalyzeMode(1);
    Image frame;
    const HeadlessError error = LiveFrame(frame);
    value = control.GetFocusData();
    control.SetAnalyzeMode(mode);
    return error;
}

HeadlessError HeadlessCapture::Profile(int row, std::vector<std::uint32_t> (&channels)[3]) {
    CKroCtrl2& control = m_parts->doc.CameraControl();
    const std::uint32_t mode = control.GetAnalyzeMode();
    const std::uint32_t line = control.GetProfileLine();
    // The profile line and analyse mode 2 are set for one frame. kProfileLength values are copied
    // for each channel, even after a failed frame, and the mode and line are then restored in
    // reverse order.
    control.SetProfileLine(static_cast<std::uint32_t>(row));
    control.SetAnalyzeMode(2);
    Image frame;
    const HeadlessError error = LiveFrame(frame);
    for (std::uint32_t ch = 0; ch < 3; ++ch) {
        const std::uint32_t* data = control.GetProfileData(ch);
        channels[ch].assign(data, data + kProfileLength);
    }
    control.SetAnalyzeMode(mode);
    control.SetProfileLine(line);
    return error;
}

bool HeadlessCapture::LibraryCapture(bool live, std::vector<std::uint8_t>& buffer) {
    const BusyScope busy(*this);
    CKroDoc& doc = m_parts->doc;
    CKroCtrl2& control = doc.CameraControl();
    EnterMode(live ? 1 : 0);
    RectL rect = live ? doc.LiveRect() : doc.CaptureRect();
    if (doc.m_Dir90 == 1) {
        // The rectangle is rebuilt from its top, left, bottom and right, in that order.
        rect = RectL{rect.top, rect.left, rect.bottom, rect.right};
    }
    control.SetCaptureRect(rect);
    // The size comes from the rectangle the control reports after the set. A still is 3 bytes per
    // pixel, so 2000 by 1500 gives 9,000,000 bytes.
    const RectL& shot = control.GetCaptureRect();
    const std::size_t bytes = live ? CKroCCDInput::kLiveFrameLength
                                   : static_cast<std::size_t>(shot.right - shot.left) * 3 *
                                         static_cast<std::size_t>(shot.bottom - shot.top);
    buffer.resize(bytes);
    // True only when the library answers 1.
    return control.CaptureImage(buffer.data(), live ? 1 : 0, 0, bytes) == 1;
}

}  // namespace lumo
