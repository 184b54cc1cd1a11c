/*
 * Builds and runs the main window. The constructor computes the layout and creates the status bar,
 * panes, components, routes, menus and toolbar. It wires refresh hints and setting groups to the
 * components that depend on them. Longer work (open, capture, save, balance, shading, print) runs
 * as operations through m_ops, which calls back on the UI thread. While an operation works,
 * Refresh collects hints in m_heldHints, and OnStateChanged sends them on once it ends. Live view
 * runs through m_live and single frozen frames through m_frozen. Closing asks about unsaved
 * pictures, waits for a running operation, then Shutdown takes things down in a fixed order.
 */
#include "app/ui/main_frame.h"
#include "app/ui/frame_merge_save.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <optional>
#include <thread>

#include "annotation/ui/tool_palette.h"
#include "app/control_panel_logic.h"
#include "app/frame_operations.h"
#include "app/scene_level.h"
#include "app/setting_effects.h"
#include "app/ui/annotation_tools.h"
#include "app/ui/camera_offer.h"
#include "app/ui/control_panel.h"
#include "app/ui/frame_actions.h"
#include "app/ui/frame_scale.h"
#include "app/ui/maintenance_window.h"
#include "app/ui/user_guide.h"
#include "app/ui/user_tools_dialog.h"
#include "document/kro_doc.h"
#include "document/message_strings.h"
#include "flow/ui/process_dialog.h"
#include "flow/ui/save_now_dialog.h"
#include "imaging/ui/qt_text.h"
#include "imaging/ui/ui_thread.h"
#include "library/ui/thumbnail_progress.h"
#include "library/ui/thumbnail_view.h"
#include "lumo_version.h"
#include "output/create_file_name.h"
#include "output/display_output.h"
#include "output/document_file_names.h"
#include "output/error_detail.h"
#include "output/ui/display_pane.h"
#include "output/ui/file_dialog.h"
#include "output/ui/full_screen_window.h"
#include "output/ui/histogram_view.h"
#include "process/ui/shading_now_dialog.h"
#include "retouch/ui/retouch_dialog_editor.h"
#include "senslink/camera_features.h"

namespace lumo {

namespace cid = component_id;

namespace {

constexpr const char* kToolBarTitle = "Halvern LUMO-1 ToolBar";
// CreateStatusBar measures this text to give the thumbnail status label its minimum width, so text
// up to that length fits.
constexpr const char* kThumbnailSample = "Thumbnail: 999-999 Selected: 999 Total: 999";

// Every receiver's bit but the shading tables', whose rebuild is an operation of its own.
constexpr std::uint32_t kRefreshAll = hint::kControlPanel | hint::kRoutes | hint::kCameraInput |
                                      hint::kFileInput | hint::kProfile | hint::kFocus |
                                      hint::kNoiseCut | hint::kColour | hint::kLiveDisplay |
                                      hint::kStillDisplay | hint::kFolderListed;

}  // namespace

// The trigger's three hooks read the camera's trigger input, post a call to the UI thread and
// handle a fired trigger there; m_ops posts its calls the same way.
CMainFrame::CMainFrame(CKroDoc& document, FrameOptions options)
    : m_doc(document),
      m_options(std::move(options)),
      m_link(document),
      m_library(document),
      m_processLink(document),
      m_displayLink(document),
      m_saveLink(document),
      m_retouchLink(document),
      m_printLink(document),
      m_frozen(FrozenFrameHooks()),
      m_live(LiveHooks()),
      m_trigger({[this] { return m_camera.ReadExternalTrigger() != 0; },
                 [this](std::function<void()> call) { postToUi(this, std::move(call)); },
                 [this] { OnExternalTrigger(); }}),
      m_ops([this](std::function<void()> call) { postToUi(this, std::move(call)); }) {
    setWindowTitle(QString::fromLatin1(kCaptionBase));
    QRect work = m_options.workArea;
    // An empty work area in the options falls back to the primary screen's available area; without
    // a screen it stays empty and the layout is computed from that.
    if (work.isEmpty()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            work = screen->availableGeometry();
        }
    }
    m_layout = FrameLayout::compute(m_doc.m_WindowSizeMode, work.left(), work.top(), work.width(),
                                    work.height(), 19, 8);
    m_doc.SetHost(this);
    // The controller starts and stops live view only through these calls, so an operation can
    // pause live view and bring it back.
    m_ops.SetLiveView(
        {[this] { return m_live.IsRunning(); }, [this] { BeginLive(); }, [this] { EndLive(); }});
    m_ops.SetStateListener([this](OperationState state) { OnStateChanged(state); });
    // A close that waited for an operation goes on once it has ended.
    m_ops.SetCloseListener([this] { QTimer::singleShot(0, this, &QWidget::close); });
    // Started by AbortUntilEnded: every 20 ms it repeats Abort(1) while an operation works and
    // stops itself once none does.
    m_abortRepeat = new QTimer(this);
    m_abortRepeat->setInterval(20);
    connect(m_abortRepeat, &QTimer::timeout, this, [this] {
        if (m_ops.IsWorking()) {
            m_doc.Abort(1);
        } else {
            m_abortRepeat->stop();
        }
    });

    m_actions = std::make_unique<FrameActions>(*this, [this] { return m_interfaceEnabled; });
    // The order matters: CreatePanes connects to the status bar's progress and labels;
    // CreateComponents registers the panes' outputs and thumbnails; menus, toolbar and WireRefresh
    // use the actions, displays and panel made before them.
    CreateStatusBar();
    CreatePanes();
    CreateComponents();
    CreateMenus();
    CreateToolBar();
    WirePrinting();
    WireAnnotations();
    WireRefresh();
    // A changed settings group reaches the components that depend on it, whoever wrote it.
    m_settingsObserver = m_doc.Observers().Add([this](SettingGroup group) {
        const SettingEffect effect = settingEffect(group);
        if (effect.hints != 0) {
            Refresh(effect.hints, effect.pausesLive);
        }
    });
    WireLibraryCommands();
    // Exposure is bound only when a real control panel exists; with the placeholder the action
    // stays unbound.
    if (m_panel != nullptr) {
        m_actions->Bind(action::kExposure, [this] { m_panel->OnExposureButton(); });
    }
    m_actions->AttachUnplaced();
    setWindowIcon(ProgramIcon());
    // FrameScale needs the panes, the file output and the actions made above, and it is a child of
    // this frame.
    m_scale = new FrameScale(*this);
    // The window starts disabled; the first live pass (or a start-up without live) enables it.
    m_interfaceEnabled = true;
    UpdateEnabled();

    UpdateImageFolders();
    m_tools = UserToolList::load(m_doc.TdtPath());
    RebuildToolMenu();
    // An empty document caption falls back to the base caption.
    CaptionChanged(m_doc.Caption().empty() ? std::string(kCaptionBase) : m_doc.Caption());
    // With a fixed size the window follows the fixed sizes of its panes and cannot be resized by
    // the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(m_layout.x, m_layout.y);
    FitFrameToWorkArea(*this, m_options.workArea);
    // Runs after the fit, so a saved placement that passes the title-bar test wins over the
    // computed position.
    RestorePlacement(work);
}

// The window goes back where it was left, as long as its title bar is still on the work area
// (a screen may have gone since).
void CMainFrame::RestorePlacement(const QRect& work) {
    const RectL placed = m_doc.Window().placement;
    // A placement with right not past left counts as never saved; nothing moves then, nor when the
    // work area is empty.
    if (placed.right <= placed.left || work.isEmpty()) {
        return;
    }
    constexpr int kTitleBarHeight = 32;
    const QRect titleBar(placed.left, placed.top, placed.right - placed.left, kTitleBarHeight);
    bool onScreen = work.intersects(titleBar);
    // Other screens are tried only when no work area was given in the options; a given work area
    // is the only one tested.
    if (m_options.workArea.isEmpty()) {
        // Any screen will do, not only the primary one.
        for (const QScreen* screen : QGuiApplication::screens()) {
            onScreen = onScreen || screen->availableGeometry().intersects(titleBar);
        }
    }
    if (onScreen) {
        move(placed.left, placed.top);
    }
}

CMainFrame::~CMainFrame() {
    // Shutdown returns at once when the close sequence already ran it.
    Shutdown();
}

// ---- Creation -----------------------------------------------------------------------------

void CMainFrame::CreatePanes() {
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);

    m_mainDisplay = std::make_unique<CKroDisplayOutput>(false, m_layout.large);
    m_subDisplay = std::make_unique<CKroDisplayOutput>(true, m_layout.large);
    m_mainPane = new DisplayPane(m_mainDisplay->View(), m_mainDisplay->Mailbox(), central);
    m_subPane = new DisplayPane(m_subDisplay->View(), m_subDisplay->Mailbox(), central);
    m_mainPane->setObjectName(QStringLiteral("mainDisplay"));
    m_subPane->setObjectName(QStringLiteral("subDisplay"));
    m_mainPane->setFixedSize(m_layout.mainDisplayWidth, m_layout.mainDisplayHeight);
    m_subPane->setFixedSize(m_layout.subDisplayWidth, m_layout.subDisplayHeight);
    // The outputs paint onto these panes; Shutdown detaches both before the panes are deleted.
    m_mainDisplay->SetSurface(m_mainPane);
    m_subDisplay->SetSurface(m_subPane);

    m_thumbnails = new CKroThumbnailView(
        &m_library,
        m_layout.large ? CKroPathlistControl::kLargePage : CKroPathlistControl::kNormalPage,
        central);
    m_thumbnails->setObjectName(QStringLiteral("thumbnails"));
    auto* thumbnailPane = new QWidget(central);
    auto* thumbnailLayout = new QVBoxLayout(thumbnailPane);
    thumbnailLayout->setContentsMargins(0, 0, 0, 0);
    thumbnailLayout->addWidget(m_thumbnails, 0, Qt::AlignLeft | Qt::AlignTop);
    thumbnailPane->setFixedWidth(m_layout.mainDisplayWidth);

    // The control panel gets the height left in the right column: main pane height plus thumbnail
    // height minus sub pane height. For example, 600 + 150 - 300 = 450.
    const int controlHeight =
        m_layout.mainDisplayHeight + m_thumbnails->height() - m_layout.subDisplayHeight;
    if (m_options.controlPanel) {
        m_panel = new CKroMainControlView(m_doc, *this, central);
        m_controlPane = m_panel;
    }
    // Without a control panel a labelled placeholder keeps the column's width and height.
    if (m_controlPane == nullptr) {
        auto* placeholder = new QLabel(tr("Control panel"), central);
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setFrameShape(QFrame::StyledPanel);
        m_controlPane = placeholder;
    }
    m_controlPane->setObjectName(QStringLiteral("controlPanel"));
    m_controlPane->setFixedWidth(m_layout.subDisplayWidth);
    // The larger of the computed height and the pane's own minimum, so a panel that needs more
    // room keeps it.
    m_controlPane->setMinimumHeight(std::max(controlHeight, m_controlPane->minimumHeight()));

    grid->addWidget(m_mainPane, 0, 0);
    grid->addWidget(thumbnailPane, 1, 0, Qt::AlignTop);
    auto* right = new QWidget(central);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(1);
    rightLayout->addWidget(m_subPane, 0, Qt::AlignTop);
    // The histogram of the live picture (of the still when live is off), under the sub pane.
    m_histogramView = new HistogramView(right);
    m_histogramView->setFixedWidth(m_layout.subDisplayWidth);
    m_histogramView->take = [this](FrameHistogram& out) {
        // `||` stops at the first take that succeeds, so the live pane's histogram wins and the
        // still's is used only when live has none.
        return LiveDisplay().Histograms().take(out) || StillDisplay().Histograms().take(out);
    };
    m_histogramView->switched = [this](bool on, bool marks) {
        for (CKroDisplayOutput* display : {m_mainDisplay.get(), m_subDisplay.get()}) {
            display->SetHistogramOn(on);
            display->SetClipMarking(marks);
        }
        // Without live view the still already shown is counted once, here.
        const Image still = m_buffers.GetCurrentStill();
        // With live running the live passes feed the histogram; otherwise the still, if any, is
        // counted once and posted to the main display.
        if (on && !IsLiveRunning() && !still.isNull()) {
            FrameHistogram histogram;
            computeHistogram(still, histogram);
            m_mainDisplay->Histograms().post(histogram);
        }
    };
    // The histogram starts off and without clip marks on both displays.
    m_histogramView->switched(false, false);
    rightLayout->addWidget(m_histogramView);
    // The panel takes the rest of the column: its settings sheet grows with the window.
    rightLayout->addWidget(m_controlPane, 1);
    grid->addWidget(right, 0, 1, 2, 1);
    setCentralWidget(central);

    connect(m_thumbnails, &CKroThumbnailView::statusTextChanged, this,
            [this](const QString& text) { m_thumbnailStatus->setText(text); });
    connect(m_thumbnails, &CKroThumbnailView::thumbnailProgress, this,
            [this](int done, int total, bool running) {
                m_thumbnailProgress->Show(done, total, running);
            });
    connect(m_thumbnailProgress, &ThumbnailProgress::stopRequested, m_thumbnails,
            &CKroThumbnailView::StopMakingThumbnails);
    connect(m_thumbnails, &CKroThumbnailView::errorRaised, this,
            [this](int code, int subCode) { ReportError(code, subCode); });
    // Thumbnail work can disable and re-enable the whole window through the same path as any
    // operation.
    connect(m_thumbnails, &CKroThumbnailView::controlsEnabled, this,
            [this](bool enabled) { EnableUserInterface(enabled); });
    connect(m_thumbnails, &CKroThumbnailView::openRequested, this,
            [this](const QString& path) { OpenPicture(path); });
}

void CMainFrame::CreateComponents() {
    // Progress and save windows: top-most and hidden until a route shows them.
    m_progress = new CKroProcessDialog(this);
    m_saveNow = new CKroSaveNowDialog(this);
    m_shadingNow = new CKroShadingNowDialog(this);
    for (QDialog* dialog : {static_cast<QDialog*>(m_progress), static_cast<QDialog*>(m_saveNow)}) {
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
        dialog->hide();
    }

    ErrorPresenter* presenter = m_options.errorPresenter;
    // Without an error presenter in the options, the Qt presenter member is used, parented to this
    // window.
    if (presenter == nullptr) {
        m_qtPresenter.setParent(this);
        presenter = &m_qtPresenter;
    }
    m_presenter = presenter;
    m_errorControl = std::make_unique<CKroErrorControl>(m_doc.ErrorLogPath(), presenter);
    // Error details get the current load and save paths, so a report can name the file involved.
    m_errorControl->setDetail([this](int code, int subCode) {
        return errorDetail(code, subCode, {m_doc.GetLoadPath(), m_doc.GetSavePath()});
    });
    m_buffers.SetErrorControl(m_errorControl.get());

    // The camera is brought up by the power check of the first capture; here the library's
    // power state is only checked.
    m_camera.AttachCameraDocument(&m_link);
    // The camera counts as ready only when CheckPower answers 0.
    m_camera.PowerOff();
    const int power = m_camera.CheckPower(1);
    m_cameraReady = power == 0;
    if (!m_cameraReady) {
        int code = 0;
        int subCode = 0;
        if (m_doc.GetPendingError(code, subCode)) {
            // A pending error from the power check is shown from the event loop, after the
            // constructor has finished building the window.
            QTimer::singleShot(0, this, [this, code, subCode] { ReportError(code, subCode); });
        }
    }

    m_fileInput.AttachFileDocument(&m_library);
    m_profile.AttachProcessDocument(&m_processLink);
    m_noiseCut.AttachProcessDocument(&m_processLink);
    m_resize.AttachProcessDocument(&m_processLink);
    m_rgb.AttachProcessDocument(&m_processLink);
    m_shading.AttachProcessDocument(&m_processLink);
    m_focus.AttachProcessDocument(&m_processLink);
    m_focus.SetCameraInput(&m_camera);
    const std::vector<CKroComponent*> components{
        &m_camera,  &m_fileInput, &m_fileOutput,       &m_retouch,
        &m_resize,  &m_profile,   &m_noiseCut,         &m_rgb,
        &m_shading, &m_focus,     m_mainDisplay.get(), m_subDisplay.get()};
    // Every component shares the one buffer control.
    for (CKroComponent* component : components) {
        component->SetBufferControl(&m_buffers);
    }
    m_fileOutput.AttachSaveDocument(&m_saveLink);
    m_retouch.AttachRetouchDocument(&m_retouchLink);
    for (CKroDisplayOutput* display : {m_mainDisplay.get(), m_subDisplay.get()}) {
        display->AttachDisplayDocument(&m_displayLink);
        display->SetRefresh([this](std::uint32_t hint, bool stopLive) { Refresh(hint, stopLive); });
        display->SetStatusText([this](const std::string& text) {
            postToUi(this, [this, text] { statusBar()->showMessage(toQString(text)); });
        });
    }

    m_flow.AttachDocument(&m_link);
    m_flow.SetFrame(this);
    m_flow.SetBufferControl(&m_buffers);
    m_flow.SetErrorControl(m_errorControl.get());
    m_flow.SetProgressWindow(m_progress);
    m_flow.SetSaveWindow(m_saveNow);

    // Each registration must answer 1. The call comes before `&& ok`, so every later registration
    // still runs after one fails, and ok only records the failure.
    bool ok = m_flow.SetInput(cid::kCameraInput, &m_camera) == 1;
    ok = m_flow.SetInput(cid::kFileInput, &m_fileInput) == 1 && ok;
    // The retouch editor and the merge wiring exist before the retouch step is registered.
    m_retouchEditor = std::make_unique<RetouchDialogEditor>(m_doc, this);
    m_retouch.SetEditor(m_retouchEditor.get());
    WireMerge();
    ok = m_flow.SetProcess(cid::kRetouch, &m_retouch) == 1 && ok;
    ok = m_flow.SetProcess(cid::kResize, &m_resize) == 1 && ok;
    ok = m_flow.SetProcess(cid::kProfile, &m_profile) == 1 && ok;
    ok = m_flow.SetProcess(cid::kNoiseCut, &m_noiseCut) == 1 && ok;
    ok = m_flow.SetProcess(cid::kColour, &m_rgb) == 1 && ok;
    ok = m_flow.SetProcess(cid::kShading, &m_shading) == 1 && ok;
    ok = m_flow.SetAnalysis(cid::kFocus, &m_focus) == 1 && ok;
    ok = m_flow.SetOutput(cid::kMainDisplay, m_mainDisplay.get()) == 1 && ok;
    ok = m_flow.SetOutput(cid::kSubDisplay, m_subDisplay.get()) == 1 && ok;
    ok = m_flow.SetOutput(cid::kFileOutput, &m_fileOutput) == 1 && ok;
    m_fileCommands = std::make_unique<FileCommands>(
        m_doc, m_fileOutput, [this] { return Save(std::exchange(m_saveDone, {})); });
    m_fileCommands->SetParent(this);
    m_fileCommands->showNotice = [this](const QString& text, const QString& caption) {
        m_presenter->showMessageBox(text.toStdString(), caption.toStdString());
    };
    m_flow.SetThumbnailView(m_thumbnails);
    m_thumbnails->SetBufferControl(&m_buffers);
    m_thumbnails->SetPreviewLoader([this](int position) { return m_flow.LoadPreview(position); });
    CreateFullScreen();
    // Routes are built only after every input, process, analysis and output has been registered;
    // WirePrinting later adds the printer output to m_initialised too.
    ok = m_flow.BuildRoutes() == 1 && ok;
    m_initialised = ok;
}

QAction* CMainFrame::Action(std::string_view name) const {
    // Answers null before the actions exist; Place skips null actions, so early calls add nothing.
    return m_actions != nullptr ? m_actions->Find(name) : nullptr;
}

void CMainFrame::Place(QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // A null name in the list stands for a separator.
        if (name == nullptr) {
            menu->addSeparator();
        } else if (QAction* action = Action(name)) {
            menu->addAction(action);
        }
    }
}

CKroDisplayOutput& CMainFrame::StillDisplay() {
    // The flow reports which display holds the still; LiveDisplay and LivePane take the other one.
    return m_flow.StillDisplay() == m_subDisplay.get() ? *m_subDisplay : *m_mainDisplay;
}

CKroDisplayOutput& CMainFrame::LiveDisplay() {
    return m_flow.StillDisplay() == m_subDisplay.get() ? *m_mainDisplay : *m_subDisplay;
}

void CMainFrame::CreateMenus() {
    namespace a = action;
    FrameActions& act = *m_actions;
    QMenu* file = menuBar()->addMenu(tr("&File"));
    Place(file, {a::kOpen, a::kSave, a::kSaveAs, nullptr});
    Place(file->addMenu(tr("Setting")), {a::kLoadSettingFile, a::kSaveSettingFile});
    Place(file, {nullptr, a::kPrint, a::kPrintPreview, a::kLayoutPrint, a::kLayoutPreview,
                 a::kPrinterSetting, nullptr, a::kDelete, nullptr, a::kExit});
    act.Bind(a::kOpen, [this] { OpenWithDialog(); });
    act.Bind(a::kSave, [this] { RunFileCommand(&FileCommands::Save); });
    act.Bind(a::kSaveAs, [this] { RunFileCommand(&FileCommands::SaveAs); });
    act.Bind(a::kLoadSettingFile, [this] { loadSettingFile(); });
    act.Bind(a::kSaveSettingFile, [this] { saveSettingFile(); });
    act.Bind(a::kExit, [this] { close(); });

    Place(menuBar()->addMenu(tr("&Edit")), {a::kRetouch, a::kPreviousUnsaved});
    act.Bind(a::kRetouch, [this] { Retouch(); });
    act.Bind(a::kPreviousUnsaved, [this] {
        // Restoring a kept unsaved shot is refused while an operation is busy.
        if (!IsBusy()) {
            RestoreUnsavedShot();
        }
    });

    Place(menuBar()->addMenu(tr("&View")),
          {a::kStillZoomIn, a::kStillZoomOut, a::kStillFit, a::kStillFullScreen, nullptr,
           a::kZoomRect, nullptr, a::kRefreshThumbnails});
    act.Bind(a::kStillZoomIn, [this] { StillDisplay().ZoomIn(); });
    act.Bind(a::kStillZoomOut, [this] { StillDisplay().ZoomOut(); });
    act.Bind(a::kStillFit, [this] { StillDisplay().FitToScreen(); });
    act.Bind(a::kStillFullScreen, [this] { EnterPictureFullScreen(); });
    act.Bind(a::kZoomRect, [this] {
        m_doc.SetZoomToolCommand(CommandId::ZoomRect);
        UpdateLiveChecks();
    });
    act.Bind(a::kRefreshThumbnails, [this] {
        // Live view rests for the whole block (the pause ends when the block does), and the window
        // stays disabled while folders and thumbnails are listed again.
        const LivePause pause(*this);
        EnableUserInterface(false);
        UpdateImageFolders();
        m_thumbnails->OnUpdateHint(hint::kFolderListed);
        EnableUserInterface(true);
    });

    Place(menuBar()->addMenu(tr("&Live")),
          {a::kLiveOn, a::kLiveZoomIn, a::kLiveZoomOut, a::kLiveFit, a::kLiveFullScreen, nullptr,
           a::kDisplayRight});
    act.Bind(a::kLiveOn, [this] { toggleLive(); });
    // Live zoom: live is stopped and restarted around the step.
    auto liveZoom = [this](void (CKroDisplayOutput::*step)()) {
        // The returned command calls the given zoom step on the live display under a pause, so
        // three commands share one body.
        return [this, step] {
            const LivePause pause(*this);
            (LiveDisplay().*step)();
        };
    };
    act.Bind(a::kLiveZoomIn, liveZoom(&CKroDisplayOutput::ZoomIn));
    act.Bind(a::kLiveZoomOut, liveZoom(&CKroDisplayOutput::ZoomOut));
    act.Bind(a::kLiveFit, liveZoom(&CKroDisplayOutput::FitToScreen));
    act.Bind(a::kLiveFullScreen, [this] { EnterLiveFullScreen(); });
    act.Bind(a::kDisplayRight, [this] { SwapDisplays(); });

    m_optionMenu = menuBar()->addMenu(tr("&Option"));
    Place(m_optionMenu, {a::kExternalTrigger, a::kScale, a::kAnnotation, a::kMaintenance,
                         a::kFixedWindowSize, nullptr, a::kLauncherProperty, nullptr});
    act.Bind(a::kExternalTrigger, [this] { ToggleExternalTrigger(); });
    act.Bind(a::kMaintenance, [this] { ToggleMaintenanceWindow(m_doc, *this, m_panel, this); });
    act.Bind(a::kFixedWindowSize, [this] {
        m_doc.ToggleFixedWindowSize();
        UpdateLiveChecks();
    });
    act.Bind(a::kLauncherProperty, [this] { showLauncherProperty(); });

    Place(menuBar()->addMenu(tr("&Help")), {a::kUserGuide, nullptr, a::kAbout});
    act.Bind(a::kUserGuide, [this] { openUserGuide(this); });
    act.Bind(a::kAbout, [this] { showAbout(); });
    UpdateLiveChecks();
}

void CMainFrame::CreateToolBar() {
    namespace a = action;
    FrameActions& act = *m_actions;
    m_toolBar = addToolBar(QString::fromLatin1(kToolBarTitle));
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    // Pictures with the short texts as tooltips keep the bar within a 1280-pixel window.
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setIconSize(QSize(20, 20));
    auto place = [this](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            m_toolBar->addAction(Action(name));
        }
        m_toolBar->addSeparator();
    };
    place({a::kOpen, a::kSave});
    place({a::kDelete});
    place({a::kPrint, a::kPrintPreview});
    place({a::kRetouch, a::kAnnotationTool, a::kScaleTool});
    place({a::kMainZoomIn, a::kMainZoomOut, a::kMainFit, a::kMainFullScreen});
    // The pointer tools show which one is active; Right and Live show their state pressed.
    auto* pointerTools = new QActionGroup(this);
    // A QActionGroup is exclusive by default, so only one pointer tool stays checked.
    for (const char* name : {a::kArrowTool, a::kZoomRect, a::kHandTool}) {
        pointerTools->addAction(Action(name));
    }
    place({a::kArrowTool, a::kZoomRect, a::kHandTool});
    m_toolBar->addAction(Action(a::kRightButton));
    m_toolBar->addAction(Action(a::kLiveButton));
    // Blank room pushes the second zoom group over the pane it acts on.
    auto* spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    place({a::kSubZoomIn, a::kSubZoomOut, a::kSubFit, a::kSubFullScreen});
    m_toolBar->addAction(Action(a::kAbout));
    m_toolBar->setMovable(true);

    act.Bind(a::kArrowTool, [this] {
        m_doc.SetZoomToolCommand(CommandId::ArrowTool);
        UpdateLiveChecks();
    });
    act.Bind(a::kHandTool, [this] {
        m_doc.SetZoomToolCommand(CommandId::HandTool);
        UpdateLiveChecks();
    });
    act.Bind(a::kRightButton, [this] { SwapDisplays(); });
    act.Bind(a::kLiveButton, [this] { toggleLive(); });
    auto paneZoom = [this](bool left, void (CKroDisplayOutput::*step)()) {
        return [this, left, step] {
            CKroDisplayOutput& display = left ? *m_mainDisplay : *m_subDisplay;
            // The pause is made only when the pane shows live view; a still pane zooms without
            // stopping live.
            std::optional<LivePause> pause;
            if (&display == &LiveDisplay()) {
                pause.emplace(*this);
            }
            (display.*step)();
        };
    };
    // Full screen of what the pane shows.
    auto paneFullScreen = [this](bool left) {
        return [this, left] {
            // LiveDisplay is decided at each press, so after a swap the same button opens the
            // other kind of full screen.
            if ((left ? m_mainDisplay.get() : m_subDisplay.get()) == &LiveDisplay()) {
                EnterLiveFullScreen();
            } else {
                EnterPictureFullScreen();
            }
        };
    };
    act.Bind(a::kMainZoomIn, paneZoom(true, &CKroDisplayOutput::ZoomIn));
    act.Bind(a::kMainZoomOut, paneZoom(true, &CKroDisplayOutput::ZoomOut));
    act.Bind(a::kMainFit, paneZoom(true, &CKroDisplayOutput::FitToScreen));
    act.Bind(a::kMainFullScreen, paneFullScreen(true));
    act.Bind(a::kSubZoomIn, paneZoom(false, &CKroDisplayOutput::ZoomIn));
    act.Bind(a::kSubZoomOut, paneZoom(false, &CKroDisplayOutput::ZoomOut));
    act.Bind(a::kSubFit, paneZoom(false, &CKroDisplayOutput::FitToScreen));
    act.Bind(a::kSubFullScreen, paneFullScreen(false));
}

void CMainFrame::CreateStatusBar() {
    m_message = new QLabel(this);
    m_thumbnailStatus = new QLabel(this);
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("clock"));
    const QFontMetrics metrics(m_clock->font());
    m_thumbnailStatus->setMinimumWidth(metrics.horizontalAdvance(QLatin1String(kThumbnailSample)));
    // The 10 extra pixels keep the clock text off the label's edge.
    const int clockWidth = metrics.horizontalAdvance(QStringLiteral("00:00 AM")) + 10;
    m_clock->setFixedWidth(clockWidth);
    auto* clockSpacer = new QLabel(this);
    // The spacer fills the rest of a 300-pixel slot, never below zero: a 70-pixel clock leaves
    // 230.
    clockSpacer->setFixedWidth(std::max(0, 300 - clockWidth));
    statusBar()->addWidget(m_message, 1);
    m_thumbnailProgress = new ThumbnailProgress(this);
    statusBar()->addPermanentWidget(m_thumbnailProgress);
    statusBar()->addPermanentWidget(m_thumbnailStatus);
    statusBar()->addPermanentWidget(clockSpacer);
    statusBar()->addPermanentWidget(m_clock);
    m_clock->setText(ClockText(QTime::currentTime()));
    m_clockTimer = new QTimer(this);
    connect(m_clockTimer, &QTimer::timeout, this,
            [this] { m_clock->setText(ClockText(QTime::currentTime())); });
    // The clock is set once at once above, then every second.
    m_clockTimer->start(1000);
}

QString CMainFrame::ClockText(const QTime& time) {
    // "hh':'mm tt": 12-hour clock with leading zero and AM/PM, independent of the locale.
    int hour = time.hour() % 12;
    // Examples: 00:05 gives "12:05 AM", 12:00 gives "12:00 PM", 13:07 gives "01:07 PM".
    if (hour == 0) {
        hour = 12;
    }
    return QStringLiteral("%1:%2 %3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

void CMainFrame::WireRefresh() {
    m_dispatch.SetDisplays(m_mainDisplay.get(), m_subDisplay.get());
    // Route rebuilds go to the flow; the component entries below pass their bit to the matching
    // component.
    m_dispatch.AddReceiver(hint::kRoutes, [this](std::uint32_t bit) { m_flow.OnUpdateHint(bit); });
    m_dispatch.AddComponent(hint::kCameraInput, &m_camera);
    m_dispatch.AddComponent(hint::kFileInput, &m_fileInput);
    m_dispatch.AddComponent(hint::kProfile, &m_profile);
    m_dispatch.AddComponent(hint::kFocus, &m_focus);
    m_dispatch.AddComponent(hint::kNoiseCut, &m_noiseCut);
    m_dispatch.AddComponent(hint::kResize, &m_resize);
    m_dispatch.AddComponent(hint::kColour, &m_rgb);
    m_dispatch.AddComponent(hint::kShading, &m_shading);
    if (m_panel != nullptr) {
        m_dispatch.AddReceiver(hint::kControlPanel | hint::kSettingsLoaded,
                               [this](std::uint32_t bit) { m_panel->OnUpdate(bit); });
        // A fired external trigger presses the panel's EXPOSURE, so a triggered shot takes the
        // same path as a button press.
        connect(this, &CMainFrame::externalTriggerFired, m_panel,
                &CKroMainControlView::OnExposureButton);
    }
    m_dispatch.AddReceiver(
        hint::kFolderListed | hint::kFileAdded | hint::kFileReplaced | hint::kFilesRemoved,
        [this](std::uint32_t bit) {
            // The image folders are updated only for a folder listing; the other file bits go
            // straight to the thumbnails.
            if (bit == hint::kFolderListed) {
                UpdateImageFolders();
            }
            m_thumbnails->OnUpdateHint(bit);
        });
}

void CMainFrame::AddRefreshReceiver(std::uint32_t bits, RefreshDispatch::Receiver receiver) {
    m_dispatch.AddReceiver(bits, std::move(receiver));
}

void CMainFrame::UpdateSaveCommands() {
    if (m_actions == nullptr) {
        return;  // a caption change while the window is still being made
    }
    // Save and Save As are enabled only when FileCommands can save; the earlier unsaved shot
    // command follows HasKeptUnsavedShot.
    const bool picture = m_fileCommands != nullptr && m_fileCommands->CanSave();
    m_actions->UpdateEnabling(picture, HasKeptUnsavedShot());
}

void CMainFrame::RunFileCommand(int (FileCommands::*command)()) {
    if (m_fileCommands == nullptr || IsBusy()) {
        return;
    }
    // The window stays disabled while the command's dialogs run, and the save operation keeps it
    // so until it has ended.
    EnableUserInterface(false);
    ((*m_fileCommands).*command)();
    // This only clears m_uiDisabled: UpdateEnabled keeps the parts disabled while m_ops is busy
    // with a save the command started.
    EnableUserInterface(true);
    UpdateSaveCommands();
}

void CMainFrame::UpdateImageFolders() {
    lumo::UpdateImageFolders(m_doc);
}

void CMainFrame::OpenWithDialog() {
    if (IsBusy()) {
        return;
    }
    m_doc.ClearPendingError();
    UpdateImageFolders();
    const QString folder = QString::fromStdString(m_doc.Picture().Folders().imageFolder);
    QString path;
    // When chooseOpenPath is set, it answers in place of the dialog; an empty answer opens
    // nothing.
    if (chooseOpenPath) {
        path = chooseOpenPath(folder);
    } else {
        CKroFileDialog dialog(CKroFileDialog::Mode::Open, QStringLiteral("jpg"),
                              QString::fromLatin1(CKroFileDialog::kOpenImageFilter), false,
                              static_cast<int>(m_doc.m_FileFormat), this);
        // The dialog title comes from the document's message strings, taken as UTF-8 with its
        // exact length.
        const std::string_view title = messageString(62493);
        dialog.setWindowTitle(
            QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
        dialog.setDirectory(folder);
        if (dialog.exec() == QDialog::Accepted) {
            path = dialog.path();
        }
    }
    if (!path.isEmpty()) {
        OpenPicture(path);
    }
}

void CMainFrame::OpenFiles(const QStringList& files) {
    if (m_shutDown || files.isEmpty()) {
        return;
    }
    // While busy nothing opens; the message names only the first file.
    if (IsBusy()) {
        m_presenter->showMessageBox(
            "The window is busy (a shot, a save or a time-lapse run). "
            "Open " +
                files.front().toStdString() + " when it has ended.",
            kCaptionBase);
        return;
    }
    // Only the first entry that is a file is opened; the rest are ignored.
    for (const QString& file : files) {
        if (QFileInfo(file).isFile()) {
            OpenPicture(file);
            return;
        }
    }
    m_presenter->showMessageBox("This picture cannot be found: " + files.front().toStdString() +
                                    "\nCheck that the file still exists and that you may read it.",
                                kCaptionBase);
}

void CMainFrame::OpenPicture(const QString& path) {
    // ConfirmDiscardPicture gets a callback that repeats this same open; when it answers false
    // nothing is opened now.
    if (IsBusy() || !ConfirmDiscardPicture([this, path] { OpenPicture(path); })) {
        return;
    }
    OperationController::Operation open;
    open.kind = OperationKind::Open;
    // The open has no work or abort step: loading runs inside begin, which always answers true,
    // and errors come back as pending document errors.
    open.begin = [this, path] {
        m_doc.ClearPendingError();
        m_doc.SetLoadPath(path.toStdString());
        m_flow.RunOpen();
        return true;
    };
    open.finished = [this](std::exception_ptr failure) { ReportOutcome(failure); };
    m_ops.Start(std::move(open));
}

void CMainFrame::ReportOutcome(std::exception_ptr failure) {
    int code = 0;
    int subCode = 0;
    // A pending document error wins: the exception is shown only when the document has no error
    // pending.
    if (m_doc.GetPendingError(code, subCode)) {
        ReportError(code, subCode);
    } else if (failure) {
        ReportFailure(failure);
    }
}

// ---- Start-up ------------------------------------------------------------------------------

void CMainFrame::StartUp() {
    if (m_panel != nullptr) {
        // The panel's first update and drive info come before the first refresh, which then
        // reaches a panel that is already set up.
        m_panel->InitialUpdate();
        WireDriveInfo();
    }
    SetImageState(0);
    RefreshAll();
    if (m_doc.m_ExternalTrigger == 1) {
        // The saved setting is turned into a running trigger: ToggleExternalTrigger finds it
        // inactive, sets the flag back to 1 and starts it unless the window is closing.
        m_doc.m_ExternalTrigger = 0;
        ToggleExternalTrigger();
    }
    StartLive();
    ReportUnreadSettingFile();
    // Without live view no first pass enables the window: it is enabled here instead.
    if (!IsLiveRunning()) {
        EnableUserInterface(true);
    }
}

void CMainFrame::RefreshAll() {
    const LivePause pause(*this);
    // Everything but the shading tables is refreshed under one live pause.
    Refresh(kRefreshAll, false);
    // Tables for a shading switched on in the settings are built before live view shows a frame.
    if (m_doc.m_ShadingOption == 1) {
        // With shading on, the tables are rebuilt as an operation and the routes are rebuilt when
        // it ends; the route hint given meanwhile is held until then.
        RecalculateShading([this] { Refresh(hint::kRoutes, false); });
    } else {
        Refresh(hint::kShading, false);
    }
}

void CMainFrame::SetImageState(int state) {
    m_doc.SetImageState(state);
    // State 0 also drops the current still and shows the empty still pane; other states leave the
    // buffers as they are.
    if (state == 0) {
        m_buffers.SetCurrentStill(Image());
        StillDisplay().ShowCurrentStill();
    }
}

// ---- Frame services ------------------------------------------------------------------------

void CMainFrame::EnableUserInterface(bool enable) {
    m_uiDisabled = !enable;
    UpdateEnabled();
}

// The window's contents are disabled, not the window: the progress window of a running shot is
// its child and its STOP button must stay usable.
void CMainFrame::UpdateEnabled() {
    // The parts are enabled only when nothing asked to disable them, no operation is busy and the
    // frame is not shut down.
    const bool enable = !m_uiDisabled && !m_ops.IsBusy() && !m_shutDown;
    if (enable == m_interfaceEnabled) {
        return;
    }
    m_interfaceEnabled = enable;
    for (QWidget* part :
         {centralWidget(), static_cast<QWidget*>(menuBar()), static_cast<QWidget*>(m_toolBar)}) {
        if (part != nullptr) {
            part->setEnabled(enable);
        }
    }
    // A widget that held the mouse would keep it after being disabled, so any grab is released.
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    if (enable) {
        // Only enabling brings the window forward and gives it focus.
        activateWindow();
        setFocus();
    }
}

// A time-lapse run's window is no modal dialog, so a close of the main window reaches the
// program and stops the run (a modal one swallows it). The tool windows rest during the run
// instead, as they would under a modal run window.
void CMainFrame::UpdateToolWindows() {
    const bool rest = m_ops.InSession() && m_ops.SessionKind() == OperationKind::TimeLapse;
    QWidget* const tools[] = {
        findChild<CKroMaintenanceDlg*>(QString(), Qt::FindDirectChildrenOnly),
        m_scale != nullptr ? m_scale->dialog() : nullptr,
        m_annotationTools != nullptr ? m_annotationTools->Palette() : nullptr};
    for (QWidget* tool : tools) {
        if (tool != nullptr) {
            tool->setEnabled(!rest);
        }
    }
}

void CMainFrame::OnStateChanged(OperationState) {
    if (m_shutDown) {
        return;
    }
    if (m_ops.IsBusy()) {
        // Stopped whenever an operation is busy, even one that does not use the camera.
        m_frozen.Stop();  // an operation takes the camera
    }
    UpdateEnabled();
    UpdateToolWindows();
    UpdateLiveChecks();
    // Hints held while an operation worked are sent once, all together, as soon as none works;
    // m_heldHints is cleared first, so hints added during that refresh are kept for the next
    // round.
    if (!m_ops.IsWorking() && m_heldHints != 0) {
        const std::uint32_t held = std::exchange(m_heldHints, 0);
        Refresh(held, false);
    }
}

void CMainFrame::Refresh(std::uint32_t hints, bool stopLive) {
    // Refresh can be called from workers; it is run again on the UI thread and returns here.
    if (QThread::currentThread() != thread()) {
        postToUi(this, [this, hints, stopLive] { Refresh(hints, stopLive); });
        return;
    }
    if (m_shutDown) {
        return;
    }
    // Hints are OR-ed together, so several calls during one operation give one refresh later.
    if (m_ops.IsWorking()) {
        // Rebuilding routes or tables under the running route would pull them from under it.
        m_heldHints |= hints;
        return;
    }
    constexpr std::uint32_t kLivePicture =
        hint::kCameraInput | hint::kColour | hint::kShading | hint::kLiveDisplay;
    const bool livePicture = (hints & kLivePicture) != 0;
    // For example, a kColour hint stops the frozen frame, dispatches, then asks for a new frozen
    // frame with the new settings.
    if (livePicture) {
        m_frozen.Stop();  // the tables and the camera settings change under it
    }
    std::optional<LivePause> pause;
    if (stopLive) {
        // The pause lasts until this call returns, so live view restarts after the dispatch and
        // before ScheduleFrozenFrame runs.
        pause.emplace(*this);
    }
    m_dispatch.Dispatch(hints, static_cast<int>(m_doc.m_LiveWindowLeft));
    if (livePicture) {
        ScheduleFrozenFrame();
    }
}

void CMainFrame::BeforeLiveSettingChange() {
    m_frozen.Stop();
}

void CMainFrame::AfterLiveSettingChange() {
    ScheduleFrozenFrame();
}

void CMainFrame::ScheduleFrozenFrame() {
    // Calls made before the posted call runs add nothing: any number of them leads to one frozen
    // frame request.
    if (m_frozenScheduled) {
        return;
    }
    m_frozenScheduled = true;
    postToUi(this, [this] {
        m_frozenScheduled = false;
        m_frozen.Request();
    });
}

FrozenFrameTaker::Hooks CMainFrame::FrozenFrameHooks() {
    FrozenFrameTaker::Hooks hooks;
    hooks.prepare = [this] {
        // prepare refuses while the camera is not ready, the window is closing, live runs or is
        // still active, an operation is busy or high-resolution live is on.
        if (!m_initialised || !m_cameraReady || m_closing || m_shutDown || m_live.IsRunning() ||
            m_live.IsActive() || m_ops.IsBusy() || m_doc.m_highResLive.load() != 0) {
            return false;
        }
        m_doc.ClearPendingError();
        m_doc.SetCameraMode(1);
        m_camera.OnUpdateHint(hint::kCameraInput);
        // The frozen frame is colour-corrected only with live RGB on and no white or black area
        // being picked.
        m_frozenCorrected = m_doc.m_RGBLive == 1 && m_doc.m_whiteAreaSelecting == 0 &&
                            m_doc.m_blackAreaSelecting == 0;
        // Fresh pixels every time: the pane may still paint the frame taken before.
        return m_buffers.CreateFrozenFrame(kLiveWidth, kLiveHeight, m_doc.m_Dir90 == 1) == 0;
    };
    hooks.take = [this] {
        m_doc.Camera().SetLiveMode(1);
        // `&&` stops at the first failure: no frame is taken when priming fails, and no correction
        // runs when the take fails.
        const bool taken = m_camera.PrimeCamera() != 0 && m_camera.TakeFrozenFrame() != 0 &&
                           (!m_frozenCorrected || m_rgb.CorrectFrozenFrame() != 0);
        // Live mode is on only for the take and is set back whatever the result.
        m_doc.Camera().SetLiveMode(0);
        return taken;
    };
    hooks.abort = [this](int flag) { m_doc.Abort(flag); };
    hooks.post = [this](std::function<void()> call) { postToUi(this, std::move(call)); };
    hooks.done = [this](bool taken) {
        if (m_shutDown) {
            return;
        }
        if (taken) {
            LiveDisplay().ShowFrozenFrame();
            return;
        }
        // A refused or failed take leaves the pane as it was; only a pending document error is
        // shown.
        int code = 0;
        int subCode = 0;
        if (m_doc.GetPendingError(code, subCode)) {
            ReportError(code, subCode);
        }
    };
    return hooks;
}

void CMainFrame::BeginLive() {
    if (!m_initialised || !m_cameraReady) {
        ReportError(110, 6);
        return;
    }
    // A live view that is still running or winding down is not started again.
    if (m_closing || m_live.IsRunning() || m_live.IsActive()) {
        return;
    }
    m_frozen.Stop();
    m_doc.ClearPendingError();
    m_doc.SetCameraMode(1);
    if (m_flow.PrepareBuffer(m_flow.GetLiveBufferIndex(), 1) == 0) {
        ReportError(1, 1);
        return;
    }
    m_camera.OnUpdateHint(hint::kCameraInput);
    if (m_doc.m_FocusTargetState == 1) {
        m_focus.OnUpdateHint(hint::kFocus);
    }
    // The live pane is told of the restart only when the runner reports a start.
    if (m_live.Start(m_doc.m_highResLive.load() != 0)) {
        if (DisplayPane* pane = LivePane()) {
            pane->liveRestarted();
        }
    }
}

bool CMainFrame::IsLiveFramePending() const {
    const DisplayPane* pane = LivePane();
    // A frame is pending only while live runs and the live pane is waiting for one.
    return IsLiveRunning() && pane != nullptr && pane->waitingForFrame();
}

LiveRunner::Hooks CMainFrame::LiveHooks() {
    LiveRunner::Hooks hooks;
    hooks.pass = [this] { m_flow.RunLive(); };
    hooks.error = [this](int& code, int& subCode) { return m_doc.GetPendingError(code, subCode); };
    hooks.liveMode = [this](int mode) { m_doc.Camera().SetLiveMode(mode); };
    hooks.abort = [this](int flag) { m_doc.Abort(flag); };
    hooks.closing = [this] { return m_closing.load(); };
    hooks.post = [this](std::function<void()> call) { postToUi(this, std::move(call)); };
    hooks.failed = [this](int code, int subCode) { OnLiveStopped(code, subCode); };
    hooks.firstPass = [this] { EnableUserInterface(true); };
    hooks.prime = [this] {
        // A priming cut short by a stop is no failure: live view is ending anyway.
        if (m_camera.PrimeCamera() == 0 && m_doc.m_abort.load() == 1) {
            m_doc.ClearPendingError();
        }
    };
    return hooks;
}

void CMainFrame::OnLiveStopped(int code, int subCode) {
    if (m_shutDown) {
        return;  // closing: the worker is joined by the close sequence, nothing is shown
    }
    // When the runner still counts as running but is no longer active, the stop is finished here
    // and the controller is told live has ended.
    if (m_live.IsRunning() && !m_live.IsActive()) {
        FinishLiveStop();
        m_ops.LiveEnded();
    }
    LeaveFullScreen();  // the message is not hidden behind it
    ReportError(code, subCode);
    // When TakeFirstPass answers true the window is enabled here, because the firstPass hook has
    // not enabled it.
    if (m_live.TakeFirstPass()) {
        EnableUserInterface(true);
    }
}

void CMainFrame::EndLive() {
    // Stopping live that is neither running nor active does nothing.
    if (!m_live.IsRunning() && !m_live.IsActive()) {
        return;
    }
    m_live.Stop();
    FinishLiveStop();
}

void CMainFrame::FinishLiveStop() {
    m_live.Finish();
    if (DisplayPane* pane = LivePane()) {
        pane->liveStopped();
    }
}

void CMainFrame::toggleLive() {
    if (IsLiveRunning()) {
        StopLive();
        ScheduleFrozenFrame();  // the live pane shows the camera as the settings are now
    } else {
        StartLive();
    }
    UpdateLiveChecks();
}

void CMainFrame::UpdateLiveChecks() {
    namespace a = action;
    const bool live = IsLiveRunning();
    // Each check follows the document: the pane swap flags are checked while m_LiveWindowLeft is
    // 0, and the three pointer tools by the zoom tool values 0, 1 and 2.
    const std::pair<const char*, bool> checks[] = {
        {a::kLiveOn, live},
        {a::kLiveButton, live},
        {a::kDisplayRight, m_doc.m_LiveWindowLeft == 0},
        {a::kRightButton, m_doc.m_LiveWindowLeft == 0},
        {a::kArrowTool, m_doc.ZoomTool() == 0},
        {a::kZoomRect, m_doc.ZoomTool() == 1},
        {a::kHandTool, m_doc.ZoomTool() == 2},
        {a::kExternalTrigger, m_doc.m_ExternalTrigger == 1},
        {a::kFixedWindowSize, m_doc.m_WindowSizeMode == 0},
    };
    for (const auto& [name, checked] : checks) {
        if (QAction* action = Action(name)) {
            action->setChecked(checked);
        }
    }
    ShowCameraOffer(Action(a::kExternalTrigger), m_doc, kCameraOffersTrigger);
}

DisplayPane* CMainFrame::LivePane() const {
    return m_flow.StillDisplay() == m_subDisplay.get() ? m_mainPane : m_subPane;
}

void CMainFrame::Capture(bool timeLapse, OperationDone done) {
    // A refused capture still calls done, with answer 0 and no exception, so the caller always
    // hears back.
    auto refuse = [&done] {
        if (done) {
            done(0, nullptr);
        }
    };
    if (!m_initialised) {
        ReportError(4, 1);
        refuse();
        return;
    }
    if (!m_cameraReady) {
        ReportError(110, 6);
        refuse();
        return;
    }
    OperationController::Operation shot;
    shot.kind = OperationKind::Capture;
    shot.begin = [this, timeLapse] {
        m_doc.ClearPendingError();
        m_doc.m_fullSize = m_doc.m_ShootExposureMode == 5 ? 1 : 0;
        m_doc.SetCameraMode(0);
        // A still buffer that cannot be made ends the capture with every flag as it was before.
        if (m_flow.PrepareBuffer(m_flow.GetStillBufferIndex(), 0) == 0) {
            // No flag below has been changed yet when this returns false.
            return false;
        }
        Refresh(hint::kCameraInput, false);
        if (!timeLapse) {
            // Only single shots keep the earlier unsaved shot; time-lapse shots do not.
            KeepUnsavedShot();
        }
        const double seconds = UnitsToSeconds(m_doc.m_ExposureTime, m_doc.ExposureScale());
        m_progress->SetExposureInfo(m_doc.m_ExposureTable.FormatExposure(seconds), seconds);
        // The name is made before the shot: an automatic save never replaces a file.
        if (timeLapse) {
            // Time-lapse shots get time-stamped names; single shots get the next free name only
            // with automatic save on.
            CreateTimeStampedFileName(m_doc);
        } else if (m_doc.m_AutoSave == 1) {
            CreateNextFileName(m_doc, ExistingFiles::Avoided);
        }
        return true;
    };
    shot.work = [this] { m_flow.RunCapture(); };
    shot.abort = [this] { AbortUntilEnded(); };
    shot.finished = [this, timeLapse, done](std::exception_ptr failure) {
        // The abort request is cleared before the shot's end is handled, so a leftover request
        // cannot stop the next operation.
        m_doc.Abort(0);
        const int answer = FinishCapture(timeLapse);
        AfterShotOverUnsaved();
        if (done) {
            done(answer, failure);
        }
    };
    // When the controller refuses to start, done hears 0 like any other refusal.
    if (!m_ops.Start(std::move(shot))) {
        refuse();
    }
}

bool CMainFrame::BeginTimeLapse(std::function<void()> stop) {
    return m_ops.BeginSession(OperationKind::TimeLapse, std::move(stop));
}

void CMainFrame::EndTimeLapse() {
    m_ops.EndSession();
}

// The shot's end on the UI thread: the thumbnail strip and the scale dialog follow the picture.
int CMainFrame::FinishCapture(bool timeLapse) {
    const bool succeeded = m_doc.m_lastResult.load() == 1;
    if (succeeded && m_doc.m_AutoSave == 1) {
        // The thumbnail strip learns of a new file only when the shot succeeded under automatic
        // save.
        Refresh(hint::kFileAdded, false);
    }
    // For example, a failed time-lapse shot answers 0 and leaves the still pane alone; a failed
    // single shot still refreshes it and answers 1.
    if (!succeeded && timeLapse) {
        return 0;
    }
    Refresh(hint::kShotTaken, false);
    StillDisplay().ResetView();
    return 1;
}

int CMainFrame::Save(std::function<void(bool saved)> done) {
    SaveSteps steps;
    steps.target = [this] { return m_doc.GetSavePath(); };
    steps.clearResult = [this] { m_doc.m_lastResult = 0; };
    steps.write = [this] { m_flow.RunSave(); };
    steps.written = [this] { return m_doc.m_lastResult.load() == 1; };
    steps.reportError = [this] {
        int code = 0;
        int subCode = 0;
        if (!m_doc.GetPendingError(code, subCode)) {
            return false;
        }
        ReportError(code, subCode);
        return true;
    };
    steps.reportFailure = [this](std::exception_ptr failure) { ReportFailure(failure); };
    steps.refresh = [this](std::uint32_t hints) { Refresh(hints, false); };
    steps.ended = [this] { UpdateSaveCommands(); };
    // Answers 1 when the save operation started; otherwise done hears false and the answer is 0.
    if (m_ops.Start(makeSaveOperation(std::move(steps), done))) {
        return 1;
    }
    if (done) {
        done(false);
    }
    return 0;
}

// The camera library clears its abort request when an exposure or a measurement starts, so an
// abort that comes while the route is still preparing would be lost: it is repeated until the
// work has ended.
void CMainFrame::AbortUntilEnded() {
    m_doc.Abort(1);
    // The first abort goes out at once; the timer repeats it every 20 ms while the work runs.
    m_abortRepeat->start();
}

void CMainFrame::Balance(bool black, OperationDone done) {
    BalanceSteps steps;
    steps.prepare = [this] { m_doc.SetCameraMode(2); };
    steps.measure = [this, black] { m_flow.MeasureBalance(black ? 1 : 0); };
    steps.abort = [this] { AbortUntilEnded(); };
    steps.cameraAbort = [this](int flag) { m_doc.Abort(flag); };
    // A balance the controller refuses to start answers done with 0 and no exception.
    if (!m_ops.Start(makeBalanceOperation(std::move(steps), done)) && done) {
        done(0, nullptr);
    }
}

std::optional<int> CMainFrame::LiveSceneLevel() {
    // The frame the live pane took last: the camera writes only the mailbox's other buffers.
    return IsLiveRunning() ? SceneLevel(LiveDisplay().Mailbox().current()) : std::nullopt;
}

void CMainFrame::SwapDisplays() {
    // Swapping is refused while an operation is busy.
    if (m_ops.IsBusy()) {
        return;
    }
    const LivePause pause(*this);
    // Any value other than 1 becomes 1: 1 gives 0, 0 gives 1.
    m_doc.m_LiveWindowLeft = m_doc.m_LiveWindowLeft == 1 ? 0 : 1;
    m_flow.SwapDisplays();
    EnableUserInterface(true);
    UpdateLiveChecks();
}

void CMainFrame::ToggleExternalTrigger() {
    if (m_trigger.IsActive()) {
        m_trigger.Stop();
        m_doc.m_ExternalTrigger = 0;
    } else {
        m_doc.m_ExternalTrigger = 1;
        // While closing the flag is set but the trigger worker is not started.
        if (!m_closing) {
            m_doc.m_abort = 0;
            m_trigger.Start();
        }
    }
    UpdateLiveChecks();
}

// The shot itself is taken on the UI thread through the panel's EXPOSURE command; a trigger
// that arrives while a shot may not be taken is dropped.
void CMainFrame::OnExternalTrigger() {
    // A trigger is dropped while shutting down, busy, disabled, in a time-lapse setup or in full
    // screen.
    if (m_shutDown || IsBusy() || !m_interfaceEnabled || m_doc.m_EnableTimeLapse != 0 ||
        IsFullScreenShown()) {
        return;
    }
    emit externalTriggerFired();
    // Drops a trigger that came during the shot.
    m_camera.ReadExternalTrigger();
}

void CMainFrame::ReportError(int code, int subCode) {
    // Reports can come from any thread; they are shown on the UI thread, and not at all once the
    // error control is gone.
    runOnUi(this, [this, code, subCode] {
        if (m_errorControl) {
            m_errorControl->Report(code, subCode);
        }
    });
}

// ---- Document host -------------------------------------------------------------------------

void CMainFrame::CaptionChanged(const std::string& caption) {
    // The picture state changes on the capture and save workers too.
    runOnUi(this, [this, caption] {
        // The title, the save commands and the thumbnail strip's current picture all follow the
        // same caption change.
        setWindowTitle(toQString(caption));
        UpdateSaveCommands();
        if (m_thumbnails != nullptr) {
            m_thumbnails->SetCurrentPicture(m_doc.CaptionPath());
        }
    });
}

void CMainFrame::SetWaitCursor(bool on) {
    if (on) {
        // The override cursor is stacked: each call with `on` needs one call with off to return to
        // the normal cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void CMainFrame::ReportFailure(std::exception_ptr failure) {
    // Queued: the operation's end is not held up by the box.
    postToUi(this, [this, text = ShotExceptionMessage(failure)] {
        ShowMessage(text, kCaptionBase, MessageIcon::Information);
    });
}

void CMainFrame::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) {
    if (QThread::currentThread() != thread()) {
        // A route thread does not wait for the box.
        postToUi(this, [this, text = std::string(text), caption = std::string(caption), icon] {
            ShowMessage(text, caption, icon);
        });
        return;
    }
    // Error and Warning have their own box icons; any other icon value shows as Information.
    QMessageBox box(icon == MessageIcon::Error     ? QMessageBox::Critical
                    : icon == MessageIcon::Warning ? QMessageBox::Warning
                                                   : QMessageBox::Information,
                    toQString(caption), toQString(text), QMessageBox::Ok, this);
    box.exec();
}

// ---- Commands ------------------------------------------------------------------------------

QString CMainFrame::AboutText() {
    QString version = QString::fromLatin1(kVersion);
    // For example, a version of "1,2,3" is shown as "Version 1.2.3".
    version.replace(QLatin1Char(','), QLatin1Char('.'));
    return QStringLiteral("Version %1").arg(version);
}

void CMainFrame::showAbout() {
    QMessageBox box(this);
    box.setWindowTitle(tr("About Lumo1"));
    box.setText(QStringLiteral("%1\n%2").arg(QLatin1String(kCaptionBase), AboutText()));
    box.exec();
}

namespace {

// The current setting file; else the folder used last; else the user's home folder (the
// program's folder is rarely where a user keeps files, and may not be writable).
QString settingDialogFolder(const CKroDoc& doc, const QString& last) {
    const std::string& current = doc.SettingFilePath();
    if (!current.empty()) {
        return toQString(current);
    }
    // Only saving a setting file updates m_settingFolder, so loading does not change where these
    // dialogs open.
    return last.isEmpty() ? QDir::homePath() : last;
}

}  // namespace

void CMainFrame::loadSettingFile() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Load Setting File"),
                                                      settingDialogFolder(m_doc, m_settingFolder),
                                                      tr("Setting Files(*.kro);;All Files(*.*)"));
    if (!path.isEmpty()) {
        LoadSettingFileFrom(path);
    }
}

void CMainFrame::saveSettingFile() {
    QFileDialog dialog(this, tr("Save Setting File"), settingDialogFolder(m_doc, m_settingFolder),
                       tr("Setting Files(*.kro);;All Files(*.*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("kro"));
    // A cancelled dialog, or one with no selected file, writes nothing and keeps the folder.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().first();
    // The folder is remembered even when writing fails, so the next dialog opens there.
    m_settingFolder = QFileInfo(path).absolutePath();
    if (!m_doc.SaveSettingFile(path.toStdString())) {
        ShowMessage("The setting file could not be written \u2014 " + path.toStdString() +
                        ".\nChoose a folder you can write to.",
                    kCaptionError, MessageIcon::Error);
    }
}

void CMainFrame::RebuildToolMenu() {
    // Actions from the last build are taken off the menu and deleted later, so a menu that is
    // still handling one of them keeps it until the event loop runs again.
    for (QAction* action : m_toolActions) {
        m_optionMenu->removeAction(action);
        action->deleteLater();
    }
    m_toolActions.clear();
    const auto& tools = m_tools.tools();
    for (std::size_t i = 0; i < tools.size(); ++i) {
        const int index = static_cast<int>(i);
        // Each action keeps its index and calls RunUserTool with it, so the menu order is the tool
        // list order.
        QAction* action = m_optionMenu->addAction(toQString(tools[i].title), this,
                                                  [this, index] { RunUserTool(index); });
        action->setObjectName(QStringLiteral("userTool%1").arg(index));
        m_toolActions.push_back(action);
    }
}

ToolInvocation CMainFrame::UserToolInvocation(int index) const {
    const auto& tools = m_tools.tools();
    // An index outside the list gives an empty invocation.
    if (index < 0 || static_cast<std::size_t>(index) >= tools.size()) {
        return {};
    }
    std::error_code ec;
    std::string picture = m_doc.CaptionPath();
    // A caption path that does not exist, or cannot be checked, is passed on as empty.
    if (picture.empty() || !std::filesystem::exists(picture, ec)) {
        picture.clear();
    }
    std::string folder = m_doc.Picture().Folders().imageFolder;
    // Trailing slashes are removed, but a lone "/" stays: "pics//" becomes "pics".
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        folder.clear();
    }
    return prepareInvocation(tools[static_cast<std::size_t>(index)], picture, folder);
}

bool CMainFrame::RunUserTool(int index) {
    const auto& tools = m_tools.tools();
    if (index < 0 || static_cast<std::size_t>(index) >= tools.size()) {
        return false;
    }
    const ToolInvocation call = UserToolInvocation(index);
    QStringList arguments;
    for (const std::string& argument : call.arguments) {
        arguments << toQString(argument);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Started directly, never through a shell: the picture's path cannot become a command.
    const bool started =
        !call.program.empty() &&
        QProcess::startDetached(toQString(call.program), arguments, toQString(call.directory));
    QApplication::restoreOverrideCursor();
    if (!started) {
        const UserTool& tool = tools[static_cast<std::size_t>(index)];
        m_presenter->showMessageBox("Can't Execute " + tool.command + " " + tool.arguments,
                                    kCaptionError);
    }
    return started;
}

void CMainFrame::showLauncherProperty() {
    CUserToolsDlg dialog(m_tools, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    m_tools = dialog.Tools();
    if (!m_tools.store(m_doc.TdtPath())) {
        // The tools stay changed in memory and in the menu even when they cannot be stored.
        ReportError(804, 1);
    }
    RebuildToolMenu();
}

// ---- Close ---------------------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_shutDown) {
        event->accept();
        return;
    }
    // An unsaved picture is never dropped without a question; "Yes" closes once it was saved.
    // A close that came during an operation asks once the operation has ended.
    if (!m_ops.IsBusy() && m_fileCommands != nullptr && !m_fileCommands->HasUnsavedPicture() &&
        HasKeptUnsavedShot()) {
        RestoreUnsavedShot();  // an earlier unsaved shot is asked about too
    }
    if (!m_ops.IsBusy() && m_fileCommands != nullptr && m_fileCommands->HasUnsavedPicture()) {
        // Any close already waiting is cancelled before the question; answering Yes closes again
        // through the callback.
        m_ops.CancelClose();
        if (!ConfirmDiscardPicture([this] { close(); })) {
            // A refused close restores the caption, which the question may have changed.
            CaptionChanged(m_doc.Caption());
            event->ignore();
            return;
        }
    }
    // A close during an operation aborts it; the controller closes again once it has ended, so
    // nothing is pulled from under the operation.
    if (!m_ops.RequestClose()) {
        setWindowTitle(QString::fromLatin1(kCaptionBase));
        event->ignore();
        return;
    }
    // From here live and the frozen frame refuse to start.
    m_closing = true;
    setWindowTitle(QString::fromLatin1(kCaptionBase));
    WindowSettings window = m_doc.Window();
    // The placement is stored as left, top, right and bottom, as RestorePlacement reads it on the
    // next start.
    window.placement = {x(), y(), x() + width(), y() + height()};
    m_doc.SetWindow(window);
    Shutdown();
    CloseMaintenanceWindow(this);  // its typed, unapplied boxes belong in the INI
    // The settings are written after Shutdown and after the maintenance window has put its values
    // back.
    m_doc.WriteSettingsAtClose();
    event->accept();
}

void CMainFrame::Shutdown() {
    if (m_shutDown) {
        return;
    }
    m_closing = true;
    // The frozen frame stops first, then live view while the controller still runs it.
    m_frozen.Stop();
    // Live view goes first, while the controller still runs it; a running operation (only when
    // the frame is destroyed without a close) is aborted and joined with the controller.
    m_ops.StopLive();
    // Full screen is hidden and high-resolution live reset, so the setting is not left on.
    if (m_fullScreen != nullptr) {
        m_fullScreen->HideWindow();  // gives the keyboard and the mouse back
        m_doc.m_highResLive = 0;
    }
    // Set after live has stopped and before the controller halts, so callbacks that arrive during
    // the halt return early in OnStateChanged, Refresh and the hooks.
    m_shutDown = true;
    m_doc.Observers().Remove(m_settingsObserver);
    m_ops.Halt();
    m_trigger.Stop();
    // Timers stop before the widgets they update are deleted.
    m_clockTimer->stop();
    m_abortRepeat->stop();
    // Components go: the panes first (they paint from the outputs' views), then the outputs
    // with the frame's members.
    m_mainDisplay->SetSurface(nullptr);
    m_subDisplay->SetSurface(nullptr);
    // Deleting the central widget takes the panes, the thumbnail view and the control panel with
    // it, so their pointers are cleared.
    delete takeCentralWidget();
    m_mainPane = m_subPane = nullptr;
    m_thumbnails = nullptr;
    m_controlPane = nullptr;
    // The document no longer calls this frame after this point.
    m_doc.SetHost(nullptr);
}

void CMainFrame::RecalculateShading(std::function<void()> done) {
    OperationController::Operation shading;
    shading.kind = OperationKind::Shading;
    shading.begin = [this] {
        m_shadingNow->StartAnimation();
        return true;
    };
    // The rebuild runs to its end: it is short and has no abort.
    shading.work = [this] { m_shading.OnUpdateHint(hint::kShading); };
    shading.finished = [this, done](std::exception_ptr failure) {
        m_shadingNow->StopAnimation();
        if (failure) {
            ReportFailure(failure);
        }
        if (done) {
            done();
        }
    };
    // When the controller refuses to start, done still runs, so callers such as RefreshAll always
    // go on.
    if (!m_ops.Start(std::move(shading)) && done) {
        done();
    }
}

// ---- Printing ------------------------------------------------------------------------------

void CMainFrame::WirePrinting() {
    m_printer.SetBufferControl(&m_buffers);
    m_printer.AttachPrintDocument(&m_printLink);
    m_printer.SetPathList(&m_library.GetPathList());
    m_printer.SetMessageSink([this](const std::string& text, const std::string& caption) {
        m_presenter->showMessageBox(text, caption);
    });
    // The pages are printed as an operation: the window stays responsive and shows progress.
    m_printer.SetTaskRunner([this](CKroPrinterOutput::Task task) {
        OperationController::Operation print;
        print.kind = OperationKind::Print;
        print.work = std::move(task.work);
        print.abort = std::move(task.cancel);
        print.finished = std::move(task.finished);
        // A printer task that the controller refuses reports false back to the printer output.
        return m_ops.Start(std::move(print));
    });
    // The printer output is added after CreateComponents, so a failure here also clears
    // m_initialised.
    m_initialised = m_flow.SetOutput(cid::kPrinterOutput, &m_printer) == 1 && m_initialised;

    auto command = [this](const char* name, std::function<void()> run) {
        m_actions->Bind(name, [this, run = std::move(run)] {
            // Every print command does nothing while an operation is busy.
            if (!IsBusy()) {
                run();
            }
        });
    };
    namespace a = action;
    command(a::kPrint, [this] { RunPrintCommand(PrintKind::SinglePrint, false); });
    command(a::kPrintPreview, [this] { RunPrintCommand(PrintKind::SinglePreview, false); });
    command(a::kLayoutPrint, [this] { RunPrintCommand(PrintKind::LayoutPrint, true); });
    command(a::kLayoutPreview, [this] { RunPrintCommand(PrintKind::LayoutPreview, true); });
    command(a::kPrinterSetting, [this] { m_printer.PrinterSetup(); });
    auto lastWasLayout = [this] {
        // The last kind counts only when it is a valid print kind and a layout one; otherwise the
        // plain commands print or preview one picture.
        return isPrintKind(m_printer.Kind()) &&
               isLayoutKind(static_cast<PrintKind>(m_printer.Kind()));
    };
    command(a::kPlainPrint, [this, lastWasLayout] {
        RunPrintCommand(lastWasLayout() ? PrintKind::LayoutPrint : PrintKind::SinglePrint, false);
    });
    command(a::kPlainPrintPreview, [this, lastWasLayout] {
        RunPrintCommand(lastWasLayout() ? PrintKind::LayoutPreview : PrintKind::SinglePreview,
                        false);
    });
}

void CMainFrame::RunPrintCommand(PrintKind kind, bool askLayout) {
    if (!m_initialised) {
        return;
    }
    // Live view rests while the dialogs are open; a print operation keeps it paused until the
    // last page.
    const LivePause pause(*this);
    m_doc.ClearPendingError();
    // Layout kinds go through the printer with their own dialogs; single kinds set the kind and
    // run the print route.
    if (isLayoutKind(kind)) {
        m_printer.Print(kind, askLayout);
    } else {
        m_printer.SetKind(static_cast<int>(kind));
        m_flow.RunPrint();
    }
    // A preview that could not paint its pages leaves its error pending (a print in progress
    // reports through its own end).
    int code = 0;
    int subCode = 0;
    // An error left pending by the print or preview is reported here.
    if (m_doc.GetPendingError(code, subCode)) {
        ReportError(code, subCode);
    }
}

void CMainFrame::PrintCurrentPicture() {
    // The next print goes straight out, then the print route runs.
    m_printer.PrintNextAtOnce();
    m_flow.RunPrint();
}

}  // namespace lumo
