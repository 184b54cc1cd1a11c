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

#include "app/control_panel_logic.h"
#include "app/ui/annotation_tools.h"
#include "app/ui/control_panel.h"
#include "app/ui/frame_actions.h"
#include "app/ui/frame_scale.h"
#include "app/ui/maintenance_window.h"
#include "app/ui/user_tools_dialog.h"
#include "document/kro_doc.h"
#include "document/message_strings.h"
#include "flow/ui/process_dialog.h"
#include "flow/ui/save_now_dialog.h"
#include "imaging/ui/qt_text.h"
#include "imaging/ui/ui_thread.h"
#include "library/ui/thumbnail_view.h"
#include "lumo_version.h"
#include "output/create_file_name.h"
#include "output/display_output.h"
#include "output/document_file_names.h"
#include "output/error_detail.h"
#include "output/ui/display_pane.h"
#include "output/ui/file_dialog.h"
#include "output/ui/full_screen_window.h"
#include "process/ui/shading_now_dialog.h"
#include "retouch/ui/retouch_dialog_editor.h"

namespace lumo {

namespace cid = component_id;

namespace {

constexpr const char* kToolBarTitle = "Halvern LUMO-1 ToolBar";
constexpr const char* kThumbnailSample = "Thumbnail: 999-999 Selected: 999 Total: 999";

// Every receiver's bit but the shading tables', whose rebuild is an operation of its own.
constexpr std::uint32_t kRefreshAll = hint::kControlPanel | hint::kRoutes | hint::kCameraInput |
                                      hint::kFileInput | hint::kProfile | hint::kFocus |
                                      hint::kNoiseCut | hint::kColour | hint::kLiveDisplay |
                                      hint::kStillDisplay | hint::kThumbnail1;

}  // namespace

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
      m_ops([this](std::function<void()> call) { postToUi(this, std::move(call)); }) {
    setWindowTitle(QString::fromLatin1(kCaptionBase));
    QRect work = m_options.workArea;
    if (work.isEmpty()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            work = screen->availableGeometry();
        }
    }
    m_layout = FrameLayout::compute(m_doc.m_WindowSizeMode, work.left(), work.top(), work.width(),
                                    work.height(), 19, 8);
    m_doc.SetHost(this);
    m_ops.SetLiveView(
        {[this] { return m_liveRunning.load(); }, [this] { BeginLive(); }, [this] { EndLive(); }});
    m_ops.SetStateListener([this](OperationState state) { OnStateChanged(state); });
    // A close that waited for an operation goes on once it has ended.
    m_ops.SetCloseListener([this] { QTimer::singleShot(0, this, &QWidget::close); });
    m_abortRepeat = new QTimer(this);
    m_abortRepeat->setInterval(20);
    connect(m_abortRepeat, &QTimer::timeout, this, [this] {
        if (m_ops.IsWorking()) {
            m_doc.Abort(1);
        } else {
            m_abortRepeat->stop();
        }
    });

    CreateStatusBar();
    CreatePanes();
    CreateComponents();
    CreateMenus();
    CreateToolBar();
    WirePrinting();
    WireAnnotations();
    DecorateFrameActions(*this);
    WireRefresh();
    WireLibraryCommands();
    m_scale = new FrameScale(*this);
    // The window starts disabled; the first live pass (or a start-up without live) enables it.
    m_interfaceEnabled = true;
    UpdateEnabled();

    UpdateImageFolders();
    m_tools = UserToolList::load(m_doc.TdtPath());
    RebuildToolMenu();
    CaptionChanged(m_doc.Caption().empty() ? std::string(kCaptionBase) : m_doc.Caption());
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(m_layout.x, m_layout.y);
    FitFrameToWorkArea(*this, m_options.workArea);
}

CMainFrame::~CMainFrame() {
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

    const int controlHeight =
        m_layout.mainDisplayHeight + m_thumbnails->height() - m_layout.subDisplayHeight;
    if (m_options.controlPanel) {
        m_panel = new CKroMainControlView(m_doc, *this, central);
        m_controlPane = m_panel;
    }
    if (m_controlPane == nullptr) {
        auto* placeholder = new QLabel(tr("Control panel"), central);
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setFrameShape(QFrame::StyledPanel);
        m_controlPane = placeholder;
    }
    m_controlPane->setObjectName(QStringLiteral("controlPanel"));
    m_controlPane->setFixedWidth(m_layout.subDisplayWidth);
    m_controlPane->setMinimumHeight(std::max(controlHeight, m_controlPane->minimumHeight()));

    grid->addWidget(m_mainPane, 0, 0);
    grid->addWidget(thumbnailPane, 1, 0, Qt::AlignTop);
    auto* right = new QWidget(central);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(1);
    rightLayout->addWidget(m_subPane, 0, Qt::AlignTop);
    // The panel takes the rest of the column: its settings sheet grows with the window.
    rightLayout->addWidget(m_controlPane, 1);
    grid->addWidget(right, 0, 1, 2, 1);
    setCentralWidget(central);

    connect(m_thumbnails, &CKroThumbnailView::statusTextChanged, this,
            [this](const QString& text) { m_thumbnailStatus->setText(text); });
    connect(m_thumbnails, &CKroThumbnailView::errorRaised, this,
            [this](int code, int subCode) { ReportError(code, subCode); });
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
    if (presenter == nullptr) {
        m_qtPresenter.setParent(this);
        presenter = &m_qtPresenter;
    }
    m_presenter = presenter;
    m_errorControl = std::make_unique<CKroErrorControl>(m_doc.ErrorLogPath(), presenter);
    m_errorControl->setDetail([this](int code, int subCode) {
        return errorDetail(code, subCode, {m_doc.GetLoadPath(), m_doc.GetSavePath()});
    });
    m_buffers.SetErrorControl(m_errorControl.get());

    // The camera is brought up by the power check of the first capture; here the library's
    // power state is only checked.
    m_camera.AttachCameraDocument(&m_link);
    m_camera.PowerOff();
    const int power = m_camera.CheckPower(1);
    m_cameraReady = power == 0;
    if (!m_cameraReady) {
        int code = 0;
        int subCode = 0;
        if (m_doc.GetPendingError(code, subCode)) {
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
    for (CKroComponent* component : components) {
        component->SetBufferControl(&m_buffers);
    }
    m_fileOutput.AttachSaveDocument(&m_saveLink);
    m_retouch.AttachRetouchDocument(&m_retouchLink);
    for (CKroDisplayOutput* display : {m_mainDisplay.get(), m_subDisplay.get()}) {
        display->AttachDisplayDocument(&m_displayLink);
        display->SetRefresh(
            [this](std::uint32_t hint, bool stopLive) { Refresh(hint, -1, stopLive); });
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

    bool ok = m_flow.SetInput(cid::kCameraInput, &m_camera) == 1;
    ok = m_flow.SetInput(cid::kFileInput, &m_fileInput) == 1 && ok;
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
    ok = m_flow.BuildRoutes() == 1 && ok;
    m_initialised = ok;
}

QAction* CMainFrame::AddCommand(QMenu* menu, CommandId command, const QString& text,
                                std::function<void()> handler, bool enabled) {
    auto* action = new QAction(text, this);
    action->setData(commandNumber(command));
    action->setObjectName(QStringLiteral("command%1").arg(commandNumber(command)));
    action->setEnabled(enabled);
    if (handler) {
        connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    }
    if (menu != nullptr) {
        menu->addAction(action);
    }
    return action;
}

QAction* CMainFrame::Action(CommandId command) const {
    return Action(commandNumber(command));
}

QAction* CMainFrame::Action(int number) const {
    return findChild<QAction*>(QStringLiteral("command%1").arg(number));
}

void CMainFrame::CreateMenus() {
    // Commands whose dialogs belong to later work stay visible but disabled.
    QMenu* file = menuBar()->addMenu(tr("&File"));
    AddCommand(
        file, CommandId::Open, tr("&Open\tCtrl+O"), [this] { OpenWithDialog(); }, true)
        ->setShortcut(QKeySequence::Open);
    AddCommand(
        file, CommandId::Save, tr("&Save\tCtrl+S"), [this] { RunFileCommand(&FileCommands::Save); },
        false)
        ->setShortcut(QKeySequence::Save);
    AddCommand(
        file, CommandId::SaveAs, tr("Save &As..."),
        [this] { RunFileCommand(&FileCommands::SaveAs); }, false);
    file->addSeparator();
    QMenu* setting = file->addMenu(tr("Setting"));
    AddCommand(setting, CommandId::LoadSettingFile, tr("Load"), [this] { loadSettingFile(); });
    AddCommand(setting, CommandId::SaveSettingFile, tr("Save"), [this] { saveSettingFile(); });
    file->addSeparator();
    AddCommand(file, CommandId::Print, tr("&Print...\tCtrl+P"), {}, false);
    AddCommand(file, CommandId::PrintPreview, tr("Print Pre&view"), {}, false);
    AddCommand(file, CommandId::LayoutPrint, tr("Layout Print"), {}, false);
    AddCommand(file, CommandId::LayoutPreview, tr("Layout Preview"), {}, false);
    AddCommand(file, CommandId::PrinterSetting, tr("P&rinter Setting..."), {}, false);
    file->addSeparator();
    AddCommand(file, CommandId::Delete, tr("Delete"), {}, false);
    file->addSeparator();
    AddCommand(file, CommandId::Exit, tr("E&xit"), [this] { close(); });

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    AddCommand(
        edit, CommandId::Retouch, tr("&Retouch"), [this] { Retouch(); }, false);
    auto* kept = edit->addAction(tr("Previous &Unsaved Picture"), this, [this] {
        if (!IsBusy()) {
            RestoreUnsavedShot();
        }
    });
    kept->setObjectName(QStringLiteral("previousUnsavedPicture"));
    kept->setStatusTip(tr("Shows again the unsaved picture a newer shot replaced"));
    kept->setEnabled(false);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    auto stillDisplay = [this]() -> CKroDisplayOutput& {
        return m_doc.m_LiveWindowLeft == 1 ? *m_subDisplay : *m_mainDisplay;
    };
    AddCommand(view, CommandId::StillZoomIn, tr("Zoom +"),
               [stillDisplay] { stillDisplay().ZoomIn(); });
    AddCommand(view, CommandId::StillZoomOut, tr("Zoom -"),
               [stillDisplay] { stillDisplay().ZoomOut(); });
    AddCommand(view, CommandId::StillFitToScreen, tr("&Fit to Screen"),
               [stillDisplay] { stillDisplay().FitToScreen(); });
    AddCommand(view, CommandId::StillFullScreen, tr("Fu&ll Screen"),
               [this] { EnterPictureFullScreen(); });
    view->addSeparator();
    AddCommand(view, CommandId::ZoomRect, tr("Zoom Re&ct"),
               [this] { m_doc.SetZoomToolCommand(CommandId::ZoomRect); });
    view->addSeparator();
    AddCommand(view, CommandId::RefreshThumbnails, tr("&Refresh Thumbnail"), [this] {
        const LivePause pause(*this);
        EnableUserInterface(false);
        UpdateImageFolders();
        m_thumbnails->OnUpdateHint(hint::kThumbnail1);
        EnableUserInterface(true);
    });

    QMenu* live = menuBar()->addMenu(tr("&Live"));
    QAction* on = AddCommand(live, CommandId::LiveOn, tr("&On"), [this] { toggleLive(); });
    on->setCheckable(true);
    // Live zoom: live is stopped and restarted around the step.
    auto liveZoom = [this](void (CKroDisplayOutput::*step)()) {
        return [this, step] {
            CKroDisplayOutput& display =
                m_doc.m_LiveWindowLeft == 1 ? *m_mainDisplay : *m_subDisplay;
            const LivePause pause(*this);
            (display.*step)();
        };
    };
    AddCommand(live, CommandId::LiveZoomIn, tr("Zoom +"), liveZoom(&CKroDisplayOutput::ZoomIn));
    AddCommand(live, CommandId::LiveZoomOut, tr("Zoom -"), liveZoom(&CKroDisplayOutput::ZoomOut));
    AddCommand(live, CommandId::LiveFitToScreen, tr("&Fit to Screen"),
               liveZoom(&CKroDisplayOutput::FitToScreen));
    AddCommand(live, CommandId::LiveFullScreen, tr("Fu&ll Screen"),
               [this] { EnterLiveFullScreen(); });
    live->addSeparator();
    QAction* right =
        AddCommand(live, CommandId::DisplayRight, tr("Display &Right"), [this] { SwapDisplays(); });
    right->setCheckable(true);

    m_optionMenu = menuBar()->addMenu(tr("&Option"));
    QAction* trigger = AddCommand(m_optionMenu, CommandId::ExternalTrigger, tr("External Tri&gger"),
                                  [this] { ToggleExternalTrigger(); });
    trigger->setCheckable(true);
    AddCommand(m_optionMenu, CommandId::Scale, tr("&Scale"), {}, false);
    AddCommand(m_optionMenu, CommandId::Annotation, tr("&Annotation"), {}, false);
    AddCommand(m_optionMenu, CommandId::Maintenance, tr("Maintenance"),
               [this] { ToggleMaintenanceWindow(m_doc, *this, m_panel, this); });
    QAction* fixed =
        AddCommand(m_optionMenu, CommandId::FixedWindowSize, tr("Fixed Window Size"), [this] {
            m_doc.ToggleFixedWindowSize();
            UpdateLiveChecks();
        });
    fixed->setCheckable(true);
    m_optionMenu->addSeparator();
    AddCommand(m_optionMenu, CommandId::LauncherProperty, tr("&Launcher Property"),
               [this] { showLauncherProperty(); });
    m_optionMenu->addSeparator();

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    AddCommand(help, CommandId::About, tr("&About..."), [this] { showAbout(); });
    UpdateLiveChecks();
}

void CMainFrame::CreateToolBar() {
    m_toolBar = addToolBar(QString::fromLatin1(kToolBarTitle));
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setIconSize(QSize(18, 20));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto paneZoom = [this](bool left, void (CKroDisplayOutput::*step)()) {
        return [this, left, step] {
            CKroDisplayOutput& display = left ? *m_mainDisplay : *m_subDisplay;
            std::optional<LivePause> pause;
            if ((m_doc.m_LiveWindowLeft == 1) == left) {
                pause.emplace(*this);  // the pane shows live
            }
            (display.*step)();
        };
    };
    // Full screen of what the pane shows.
    auto paneFullScreen = [this](bool left) {
        return [this, left] {
            if ((m_doc.m_LiveWindowLeft == 1) == left) {
                EnterLiveFullScreen();
            } else {
                EnterPictureFullScreen();
            }
        };
    };
    auto tool = [this](CommandId command, const QString& text, std::function<void()> handler,
                       bool enabled = true) {
        QAction* existing = Action(command);
        QAction* action = existing != nullptr
                              ? existing
                              : AddCommand(nullptr, command, text, std::move(handler), enabled);
        action->setIconText(text);  // the button's short text, the menu keeps its caption
        m_toolBar->addAction(action);
        return action;
    };
    tool(CommandId::Open, tr("Open"), {}, true);
    tool(CommandId::Save, tr("Save"), {}, false);
    m_toolBar->addSeparator();
    tool(CommandId::Delete, tr("Delete"), {}, false);
    m_toolBar->addSeparator();
    tool(CommandId::Print, tr("Print"), {}, false);
    tool(CommandId::PrintPreview, tr("Preview"), {}, false);
    m_toolBar->addSeparator();
    tool(CommandId::Retouch, tr("Retouch"), {}, false);
    tool(CommandId::AnnotationTool, tr("Annotation"), {}, false);
    tool(CommandId::ScaleTool, tr("Scale"), {}, false);
    m_toolBar->addSeparator();
    tool(CommandId::MainPaneZoomIn, tr("+"), paneZoom(true, &CKroDisplayOutput::ZoomIn));
    tool(CommandId::MainPaneZoomOut, tr("-"), paneZoom(true, &CKroDisplayOutput::ZoomOut));
    tool(CommandId::MainPaneFitToScreen, tr("Fit"),
         paneZoom(true, &CKroDisplayOutput::FitToScreen));
    tool(CommandId::MainPaneFullScreen, tr("Full"), paneFullScreen(true));
    m_toolBar->addSeparator();
    // The pointer tools show which one is active; Right and Live show their state pressed.
    auto* pointerTools = new QActionGroup(this);
    for (QAction* pointer :
         {tool(CommandId::ArrowTool, tr("Arrow"),
               [this] { m_doc.SetZoomToolCommand(CommandId::ArrowTool); }),
          tool(CommandId::ZoomRect, tr("Zoom"), {}),  // the menu's Zoom Rect command
          tool(CommandId::HandTool, tr("Hand"),
               [this] { m_doc.SetZoomToolCommand(CommandId::HandTool); })}) {
        pointer->setCheckable(true);
        pointerTools->addAction(pointer);
        connect(pointer, &QAction::triggered, this, [this] { UpdateLiveChecks(); });
    }
    m_toolBar->addSeparator();
    tool(CommandId::RightButton, tr("Right"), [this] { SwapDisplays(); })->setCheckable(true);
    QAction* liveButton = tool(CommandId::LiveButton, tr("Live"), [this] { toggleLive(); });
    liveButton->setCheckable(true);
    // Blank buttons push the second zoom group over the pane it acts on.
    auto* spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    tool(CommandId::SubPaneZoomIn, tr("+"), paneZoom(false, &CKroDisplayOutput::ZoomIn));
    tool(CommandId::SubPaneZoomOut, tr("-"), paneZoom(false, &CKroDisplayOutput::ZoomOut));
    tool(CommandId::SubPaneFitToScreen, tr("Fit"),
         paneZoom(false, &CKroDisplayOutput::FitToScreen));
    tool(CommandId::SubPaneFullScreen, tr("Full"), paneFullScreen(false));
    m_toolBar->addSeparator();
    tool(CommandId::About, tr("About"), {});
    m_toolBar->setMovable(true);
}

void CMainFrame::CreateStatusBar() {
    m_message = new QLabel(this);
    m_thumbnailStatus = new QLabel(this);
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("clock"));
    const QFontMetrics metrics(m_clock->font());
    m_thumbnailStatus->setMinimumWidth(metrics.horizontalAdvance(QLatin1String(kThumbnailSample)));
    const int clockWidth = metrics.horizontalAdvance(QStringLiteral("00:00 AM")) + 10;
    m_clock->setFixedWidth(clockWidth);
    auto* clockSpacer = new QLabel(this);
    clockSpacer->setFixedWidth(std::max(0, 300 - clockWidth));
    statusBar()->addWidget(m_message, 1);
    statusBar()->addPermanentWidget(m_thumbnailStatus);
    statusBar()->addPermanentWidget(clockSpacer);
    statusBar()->addPermanentWidget(m_clock);
    m_clock->setText(ClockText(QTime::currentTime()));
    m_clockTimer = new QTimer(this);
    connect(m_clockTimer, &QTimer::timeout, this,
            [this] { m_clock->setText(ClockText(QTime::currentTime())); });
    m_clockTimer->start(1000);
}

QString CMainFrame::ClockText(const QTime& time) {
    // "hh':'mm tt": 12-hour clock with leading zero and AM/PM, independent of the locale.
    int hour = time.hour() % 12;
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
    m_dispatch.AddReceiver(hint::kRoutes,
                           [this](std::uint32_t bit, std::intptr_t) { m_flow.OnUpdateHint(bit); });
    m_dispatch.AddComponent(hint::kCameraInput, &m_camera);
    m_dispatch.AddComponent(hint::kFileInput, &m_fileInput);
    m_dispatch.AddComponent(hint::kProfile, &m_profile);
    m_dispatch.AddComponent(hint::kFocus, &m_focus);
    m_dispatch.AddComponent(hint::kNoiseCut, &m_noiseCut);
    m_dispatch.AddComponent(hint::kResize, &m_resize);
    m_dispatch.AddComponent(hint::kColour, &m_rgb);
    m_dispatch.AddComponent(hint::kShading, &m_shading);
    if (m_panel != nullptr) {
        m_dispatch.AddReceiver(
            hint::kControlPanel | hint::kControlPanel2,
            [this](std::uint32_t bit, std::intptr_t) { m_panel->OnUpdate(bit); });
        connect(this, &CMainFrame::externalTriggerFired, m_panel,
                &CKroMainControlView::OnExposureButton);
    }
    m_dispatch.AddReceiver(
        hint::kThumbnail1 | hint::kThumbnail2 | hint::kThumbnail3 | hint::kThumbnail4,
        [this](std::uint32_t bit, std::intptr_t) {
            if (bit == hint::kThumbnail1) {
                UpdateImageFolders();
            }
            m_thumbnails->OnUpdateHint(bit);
        });
}

void CMainFrame::AddRefreshReceiver(std::uint32_t bits, RefreshDispatch::Receiver receiver) {
    m_dispatch.AddReceiver(bits, std::move(receiver));
}

void CMainFrame::UpdateSaveCommands() {
    const bool picture = m_fileCommands != nullptr && m_fileCommands->CanSave();
    for (CommandId command : {CommandId::Save, CommandId::SaveAs, CommandId::Retouch}) {
        if (QAction* action = Action(command)) {
            action->setEnabled(picture);
        }
    }
}

void CMainFrame::RunFileCommand(int (FileCommands::*command)()) {
    if (m_fileCommands == nullptr || IsBusy()) {
        return;
    }
    // The window stays disabled while the command's dialogs run, and the save operation keeps it
    // so until it has ended.
    EnableUserInterface(false);
    ((*m_fileCommands).*command)();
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
    if (chooseOpenPath) {
        path = chooseOpenPath(folder);
    } else {
        CKroFileDialog dialog(CKroFileDialog::Mode::Open, QStringLiteral("jpg"),
                              QString::fromLatin1(CKroFileDialog::kOpenImageFilter), false,
                              static_cast<int>(m_doc.m_FileFormat), this);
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

void CMainFrame::OpenPicture(const QString& path) {
    if (IsBusy() || !ConfirmDiscardPicture([this, path] { OpenPicture(path); })) {
        return;
    }
    const LivePause pause(*this);
    m_busy = true;
    m_doc.ClearPendingError();
    m_doc.SetLoadPath(path.toStdString());
    m_flow.RunOpen();
    int code = 0;
    int subCode = 0;
    if (m_doc.GetPendingError(code, subCode)) {
        ReportError(code, subCode);
    }
    m_busy = false;
}

// ---- Start-up ------------------------------------------------------------------------------

void CMainFrame::StartUp() {
    if (m_panel != nullptr) {
        m_panel->InitialUpdate();
        WireDriveInfo();
    }
    SetImageState(0);
    RefreshAll();
    if (m_doc.m_ExternalTrigger == 1) {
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
    Refresh(kRefreshAll, -1, false);
    // Tables for a shading switched on in the settings are built before live view shows a frame.
    if (m_doc.m_ShadingOption == 1) {
        RecalculateShading([this] { Refresh(hint::kRoutes, -1, false); });
    } else {
        Refresh(hint::kShading, -1, false);
    }
}

void CMainFrame::SetImageState(int state) {
    m_doc.SetImageState(state);
    if (state == 0) {
        m_buffers.SetCurrentStill(Image());
        CKroDisplayOutput& still = m_doc.m_LiveWindowLeft == 1 ? *m_subDisplay : *m_mainDisplay;
        still.ShowCurrentStill();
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
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    if (enable) {
        activateWindow();
        setFocus();
    }
}

void CMainFrame::OnStateChanged(OperationState) {
    if (m_shutDown) {
        return;
    }
    UpdateEnabled();
    UpdateLiveChecks();
    if (!m_ops.IsWorking() && m_heldHints != 0) {
        const std::uint32_t held = std::exchange(m_heldHints, 0);
        Refresh(held, std::exchange(m_heldValue, -1), false);
    }
}

void CMainFrame::Refresh(std::uint32_t hints, int value, bool stopLive) {
    if (QThread::currentThread() != thread()) {
        postToUi(this, [this, hints, value, stopLive] { Refresh(hints, value, stopLive); });
        return;
    }
    if (m_shutDown) {
        return;
    }
    if (m_ops.IsWorking()) {
        // Rebuilding routes or tables under the running route would pull them from under it.
        m_heldHints |= hints;
        m_heldValue = value;
        return;
    }
    std::optional<LivePause> pause;
    if (stopLive) {
        pause.emplace(*this);
    }
    m_dispatch.Dispatch(hints, static_cast<int>(m_doc.m_LiveWindowLeft), value);
}

void CMainFrame::BeginLive() {
    if (!m_initialised || !m_cameraReady) {
        ReportError(110, 6);
        return;
    }
    if (m_closing || m_liveRunning.load() || m_liveWorker.isActive()) {
        return;
    }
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
    m_liveRunning.store(true);
    m_liveWorker.start([this](WorkerThread& self) { LiveLoop(self); });
    if (DisplayPane* pane = LivePane()) {
        pane->liveRestarted();
    }
}

bool CMainFrame::IsLiveFramePending() const {
    const DisplayPane* pane = LivePane();
    return IsLiveRunning() && pane != nullptr && pane->waitingForFrame();
}

void CMainFrame::LiveLoop(WorkerThread& self) {
    if (m_closing) {
        return;
    }
    m_doc.Camera().SetLiveMode(m_doc.m_highResLive.load() != 0 ? 0 : 1);
    do {
        m_flow.RunLive();
        m_livePasses.fetch_add(1, std::memory_order_relaxed);
        int code = 0;
        int subCode = 0;
        if (m_doc.GetPendingError(code, subCode)) {
            // The worker ends; the UI takes live view down and reports the error once.
            postToUi(this, [this, code, subCode] { OnLiveStopped(code, subCode); });
            return;
        }
        std::this_thread::yield();
        if (!m_firstPassDone.exchange(true)) {
            postToUi(this, [this] { EnableUserInterface(true); });
        }
    } while (!self.stopRequested());
}

void CMainFrame::OnLiveStopped(int code, int subCode) {
    if (m_shutDown) {
        return;  // closing: the worker is joined by the close sequence, nothing is shown
    }
    if (m_liveRunning.load() && !m_liveWorker.isActive()) {
        FinishLiveStop();
        m_ops.LiveEnded();
    }
    LeaveFullScreen();  // the message is not hidden behind it
    ReportError(code, subCode);
    if (!m_firstPassDone.exchange(true)) {
        EnableUserInterface(true);
    }
}

// The live worker polls the stop flag after every frame and the camera polls the abort flag
// every few milliseconds, so the join returns at once without pumping events.
void CMainFrame::EndLive() {
    if (!m_liveRunning.load() && !m_liveWorker.isActive()) {
        return;
    }
    m_liveWorker.requestStop();
    // The camera clears the abort request when an exposure starts, so one raised between two
    // frames would be lost and the stop would wait out a whole frame of the old (perhaps
    // minute-long) exposure. It is raised again until the worker has left its loop.
    do {
        m_doc.Abort(1);
        std::this_thread::yield();
    } while (m_liveWorker.isActive());
    m_liveWorker.join();
    m_doc.Abort(0);
    FinishLiveStop();
}

void CMainFrame::FinishLiveStop() {
    m_liveWorker.join();
    m_liveRunning.store(false);
    m_doc.Camera().SetLiveMode(0);
    if (DisplayPane* pane = LivePane()) {
        pane->liveStopped();
    }
}

void CMainFrame::toggleLive() {
    if (IsLiveRunning()) {
        StopLive();
    } else {
        StartLive();
    }
    UpdateLiveChecks();
}

void CMainFrame::UpdateLiveChecks() {
    const bool live = IsLiveRunning();
    if (QAction* on = Action(CommandId::LiveOn)) {
        on->setChecked(live);
    }
    if (QAction* button = Action(CommandId::LiveButton)) {
        button->setChecked(live);
    }
    for (CommandId command : {CommandId::DisplayRight, CommandId::RightButton}) {
        if (QAction* right = Action(command)) {
            right->setChecked(m_doc.m_LiveWindowLeft == 0);
        }
    }
    const std::pair<CommandId, int> pointers[] = {
        {CommandId::ArrowTool, 0}, {CommandId::ZoomRect, 1}, {CommandId::HandTool, 2}};
    for (const auto& [command, zoomTool] : pointers) {
        if (QAction* pointer = Action(command)) {
            pointer->setChecked(m_doc.ZoomTool() == zoomTool);
        }
    }
    if (QAction* trigger = Action(CommandId::ExternalTrigger)) {
        trigger->setChecked(m_doc.m_ExternalTrigger == 1);
    }
    if (QAction* fixed = Action(CommandId::FixedWindowSize)) {
        fixed->setChecked(m_doc.m_WindowSizeMode == 0);
    }
}

DisplayPane* CMainFrame::LivePane() const {
    return m_doc.m_LiveWindowLeft == 1 ? m_mainPane : m_subPane;
}

void CMainFrame::Capture(bool timeLapse, OperationDone done) {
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
            return false;
        }
        Refresh(hint::kCameraInput, -1, false);
        if (!timeLapse) {
            KeepUnsavedShot();
        }
        const double seconds = UnitsToSeconds(m_doc.m_ExposureTime, m_doc.ExposureScale());
        m_progress->SetExposureInfo(m_doc.m_ExposureTable.FormatExposure(seconds), seconds);
        // The name is made before the shot: an automatic save never replaces a file.
        if (timeLapse) {
            CreateTimeStampedFileName(m_doc);
        } else if (m_doc.m_AutoSave == 1) {
            CreateNextFileName(m_doc, ExistingFiles::Avoided);
        }
        return true;
    };
    shot.work = [this] { m_flow.RunCapture(); };
    shot.abort = [this] { AbortUntilEnded(); };
    shot.finished = [this, timeLapse, done](std::exception_ptr failure) {
        m_doc.Abort(0);
        const int answer = FinishCapture(timeLapse);
        AfterShotOverUnsaved();
        if (done) {
            done(answer, failure);
        }
    };
    if (!m_ops.Start(std::move(shot))) {
        refuse();
    }
}

// The shot's end on the UI thread: the thumbnail strip and the scale value follow the picture.
bool CMainFrame::BeginTimeLapse(std::function<void()> stop) {
    return !m_busy && m_ops.BeginSession(OperationKind::TimeLapse, std::move(stop));
}

void CMainFrame::EndTimeLapse() {
    m_ops.EndSession();
}

int CMainFrame::FinishCapture(bool timeLapse) {
    const bool succeeded = m_doc.m_lastResult.load() == 1;
    if (succeeded && m_doc.m_AutoSave == 1) {
        Refresh(hint::kThumbnail2, -1, false);
    }
    if (!succeeded && timeLapse) {
        return 0;
    }
    int scaleValue = -1;
    if (m_doc.StillModeSelected() && m_doc.m_ResizeSave == 1 && m_doc.m_ResizeSaveSize <= 2) {
        scaleValue = static_cast<int>(m_doc.m_ResizeSaveSize);
    }
    Refresh(hint::kScaleDialog, scaleValue, false);
    CKroDisplayOutput& still = m_doc.m_LiveWindowLeft == 1 ? *m_subDisplay : *m_mainDisplay;
    still.ResetView();
    return 1;
}

int CMainFrame::Save(std::function<void(bool saved)> done) {
    auto existed = std::make_shared<bool>(false);
    OperationController::Operation save;
    save.kind = OperationKind::Save;
    save.begin = [this, existed] {
        std::error_code ec;
        *existed = std::filesystem::exists(m_doc.GetSavePath(), ec);
        m_doc.m_lastResult = 0;
        return true;
    };
    save.work = [this] { m_flow.RunSave(); };
    save.finished = [this, existed, done](std::exception_ptr failure) {
        int code = 0;
        int subCode = 0;
        bool saved = false;
        if (m_doc.GetPendingError(code, subCode)) {
            ReportError(code, subCode);
        } else if (failure) {
            ShowMessage(ShotExceptionMessage(failure));
        } else {
            saved = m_doc.m_lastResult.load() == 1;
            Refresh(*existed ? hint::kThumbnail3 : hint::kThumbnail2, -1, false);
        }
        UpdateSaveCommands();
        if (done) {
            done(saved);
        }
    };
    if (m_ops.Start(std::move(save))) {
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
    m_abortRepeat->start();
}

void CMainFrame::Balance(bool black, OperationDone done) {
    OperationController::Operation balance;
    balance.kind = OperationKind::Balance;
    balance.begin = [this] {
        m_doc.SetCameraMode(2);
        return true;
    };
    balance.work = [this, black] { m_flow.MeasureBalance(black ? 1 : 0); };
    balance.abort = [this] { AbortUntilEnded(); };
    balance.finished = [this, done](std::exception_ptr failure) {
        m_doc.Abort(0);
        if (done) {
            done(1, failure);
        }
    };
    if (!m_ops.Start(std::move(balance)) && done) {
        done(0, nullptr);
    }
}

void CMainFrame::SwapDisplays() {
    if (m_ops.IsBusy()) {
        return;
    }
    const LivePause pause(*this);
    m_doc.m_LiveWindowLeft = m_doc.m_LiveWindowLeft == 1 ? 0 : 1;
    m_flow.SwapDisplays();
    EnableUserInterface(true);
    UpdateLiveChecks();
}

void CMainFrame::ToggleExternalTrigger() {
    if (m_triggerWorker.isActive()) {
        // The trigger worker looks at its stop flag every 10 ms.
        m_triggerWorker.requestStop();
        m_triggerWorker.join();
        m_doc.m_ExternalTrigger = 0;
    } else {
        m_doc.m_ExternalTrigger = 1;
        if (!m_closing) {
            m_triggerWorker.start([this](WorkerThread& self) { TriggerLoop(self); });
        }
    }
    UpdateLiveChecks();
}

void CMainFrame::TriggerLoop(WorkerThread& self) {
    if (m_closing) {
        return;
    }
    m_doc.m_abort = 0;
    using namespace std::chrono_literals;
    while (!self.stopRequested()) {
        if (m_camera.ReadExternalTrigger() != 0) {
            // The shot itself is taken on the UI thread through the panel's EXPOSURE command;
            // a trigger that arrives while busy is dropped.
            postToUi(this, [this] {
                if (m_shutDown || IsBusy() || !m_interfaceEnabled || m_doc.m_EnableTimeLapse != 0 ||
                    IsFullScreenShown()) {
                    return;
                }
                emit externalTriggerFired();
                // Drops a trigger that came during the shot.
                m_camera.ReadExternalTrigger();
            });
        }
        for (int i = 0; i < 10 && !self.stopRequested(); ++i) {
            std::this_thread::sleep_for(10ms);
        }
    }
}

void CMainFrame::ReportError(int code, int subCode) {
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
        setWindowTitle(toQString(caption));
        UpdateSaveCommands();
        if (m_thumbnails != nullptr) {
            m_thumbnails->SetCurrentPicture(m_doc.CaptionPath());
        }
    });
}

void CMainFrame::SetWaitCursor(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void CMainFrame::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Error     ? QMessageBox::Critical
                    : icon == MessageIcon::Warning ? QMessageBox::Warning
                                                   : QMessageBox::Information,
                    toQString(caption), toQString(text), QMessageBox::Ok, this);
    box.exec();
}

void CMainFrame::ShowMessage(const std::string& text) {
    // Called from route threads: shown on the UI thread, the route does not wait for it.
    postToUi(this, [this, text] {
        QMessageBox::information(this, QString::fromLatin1(kCaptionBase), toQString(text));
    });
}

// ---- Commands ------------------------------------------------------------------------------

QString CMainFrame::AboutText() {
    QString version = QString::fromLatin1(kVersion);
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().first();
    m_settingFolder = QFileInfo(path).absolutePath();
    if (!m_doc.SaveSettingFile(path.toStdString())) {
        ShowMessage("The setting file could not be written \u2014 " + path.toStdString() +
                        ".\nChoose a folder you can write to.",
                    kCaptionError, MessageIcon::Error);
    }
}

void CMainFrame::RebuildToolMenu() {
    for (QAction* action : m_toolActions) {
        m_optionMenu->removeAction(action);
        action->deleteLater();
    }
    m_toolActions.clear();
    const auto& tools = m_tools.tools();
    for (std::size_t i = 0; i < tools.size(); ++i) {
        const int index = static_cast<int>(i);
        QAction* action =
            AddCommand(m_optionMenu, userToolCommand(index), toQString(tools[i].title),
                       [this, index] { RunUserTool(index); });
        m_toolActions.push_back(action);
    }
}

ToolInvocation CMainFrame::UserToolInvocation(int index) const {
    const auto& tools = m_tools.tools();
    if (index < 0 || static_cast<std::size_t>(index) >= tools.size()) {
        return {};
    }
    std::error_code ec;
    std::string picture = m_doc.CaptionPath();
    if (picture.empty() || !std::filesystem::exists(picture, ec)) {
        picture.clear();
    }
    std::string folder = m_doc.Picture().Folders().imageFolder;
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
        m_ops.CancelClose();
        if (!ConfirmDiscardPicture([this] { close(); })) {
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
    m_closing = true;
    setWindowTitle(QString::fromLatin1(kCaptionBase));
    Shutdown();
    CloseMaintenanceWindow(this);  // its typed, unapplied boxes belong in the INI
    m_doc.WriteSettingsAtClose();
    event->accept();
}

void CMainFrame::Shutdown() {
    if (m_shutDown) {
        return;
    }
    m_closing = true;
    // Live view goes first, while the controller still runs it; a running operation (only when
    // the frame is destroyed without a close) is aborted and joined with the controller.
    m_ops.StopLive();
    if (m_fullScreen != nullptr) {
        m_fullScreen->HideWindow();  // gives the keyboard and the mouse back
        m_doc.m_highResLive = 0;
    }
    m_shutDown = true;
    m_ops.Halt();
    m_triggerWorker.requestStop();
    m_triggerWorker.join();
    m_clockTimer->stop();
    m_abortRepeat->stop();
    // Components go: the panes first (they paint from the outputs' views), then the outputs
    // with the frame's members.
    m_mainDisplay->SetSurface(nullptr);
    m_subDisplay->SetSurface(nullptr);
    delete takeCentralWidget();
    m_mainPane = m_subPane = nullptr;
    m_thumbnails = nullptr;
    m_controlPane = nullptr;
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
            ShowMessage(ShotExceptionMessage(failure));
        }
        if (done) {
            done();
        }
    };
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
        return m_ops.Start(std::move(print));
    });
    m_initialised = m_flow.SetOutput(cid::kPrinterOutput, &m_printer) == 1 && m_initialised;

    auto command = [this](CommandId id, std::function<void()> run) {
        QAction* action = Action(id);
        if (action == nullptr) {
            action = AddCommand(nullptr, id, QString(), {});
            addAction(action);  // no menu entry: reached by its shortcut
        }
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
            if (!IsBusy()) {
                run();
            }
        });
        return action;
    };
    command(CommandId::Print, [this] { RunPrintCommand(PrintKind::SinglePrint, false); });
    command(CommandId::PrintPreview, [this] { RunPrintCommand(PrintKind::SinglePreview, false); });
    command(CommandId::LayoutPrint, [this] { RunPrintCommand(PrintKind::LayoutPrint, true); });
    command(CommandId::LayoutPreview, [this] { RunPrintCommand(PrintKind::LayoutPreview, true); });
    command(CommandId::PrinterSetting, [this] { m_printer.PrinterSetup(); });
    auto lastWasLayout = [this] {
        return isPrintKind(m_printer.Kind()) &&
               isLayoutKind(static_cast<PrintKind>(m_printer.Kind()));
    };
    command(CommandId::PlainPrint, [this, lastWasLayout] {
        RunPrintCommand(lastWasLayout() ? PrintKind::LayoutPrint : PrintKind::SinglePrint, false);
    })->setShortcut(QKeySequence::Print);
    command(CommandId::PlainPrintPreview, [this, lastWasLayout] {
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
    if (m_doc.GetPendingError(code, subCode)) {
        ReportError(code, subCode);
    }
}

void CMainFrame::PrintCurrentPicture() {
    m_printer.PrintNextAtOnce();
    m_flow.RunPrint();
}

}  // namespace lumo
