#pragma once

#include <QMainWindow>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/frame_layout.h"
#include "app/frame_services.h"
#include "app/frozen_frame_taker.h"
#include "app/live_runner.h"
#include "app/operation_controller.h"
#include "app/trigger_watcher.h"
#include "app/ui/file_commands.h"
#include "app/ui/frame_actions.h"
#include "app/user_tools.h"
#include "app/worker_thread.h"
#include "document/command_id.h"
#include "document/document_host.h"
#include "document/error_control.h"
#include "document/picture_state.h"
#include "document/ui/error_dialog.h"
#include "flow/buffer_control.h"
#include "flow/ccd_input.h"
#include "flow/document_link.h"
#include "flow/file_input.h"
#include "flow/flow_control.h"
#include "flow/hints.h"
#include "imaging/image.h"
#include "library/library_document_link.h"
#include "merge/ui/merge_dialog.h"
#include "output/display_document_link.h"
#include "output/file_output.h"
#include "output/print_document_link.h"
#include "output/save_document_link.h"
#include "output/ui/printer_output.h"
#include "process/focus_process.h"
#include "process/noise_cut_process.h"
#include "process/process_document_link.h"
#include "process/profile_process.h"
#include "process/resize_process.h"
#include "process/rgb_process.h"
#include "process/shading_process.h"
#include "retouch/retouch_document_link.h"
#include "retouch/retouch_process.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace lumo {

class AnnotationTools;
class CKroDisplayOutput;
class FrameMergeSave;
class FrameScale;
class CKroMainControlView;
class CKroDoc;
class CKroFullScreenOutput;
class CKroProcessDialog;
class CKroSaveNowDialog;
class CKroShadingNowDialog;
class CKroThumbnailView;
class DisplayPane;
class HistogramView;
class ThumbnailProgress;
class RetouchDialogEditor;

// How the frame is put together; the defaults are those of the program.
struct FrameOptions {
    // Without the control panel a placeholder stands in the right-bottom pane (tests of the
    // frame alone).
    bool controlPanel = true;
    // Shows error dialogs and message boxes of the error control; null: Qt dialogs.
    ErrorPresenter* errorPresenter = nullptr;
    // The work area the window is centred in; empty: the primary screen's.
    QRect workArea;
};

// The main window: the live and still display panes on top, the thumbnail strip under the main
// display and the control panel under the sub display; menus, toolbar and status bar. It owns
// every component, the buffer table and the error control, runs the live, capture, save,
// balance and external-trigger workers, and serves the panel and dialogs as FrameServices.
class CMainFrame : public QMainWindow, public FrameServices, public FlowFrame, public DocumentHost {
    Q_OBJECT

public:
    explicit CMainFrame(CKroDoc& document, FrameOptions options = {});
    ~CMainFrame() override;

    // The rest of start-up once the window is shown: image state None, every receiver
    // refreshed, the external trigger started when set, live view started.
    void StartUp();

    // FrameServices.
    void EnableUserInterface(bool enable) override;
    // FrameServices, FlowFrame and DocumentHost alike.
    // FrameServices, FlowFrame and DocumentHost alike.
    void Refresh(std::uint32_t hints, bool stopLive) override;
    void StartLive() override { m_ops.StartLive(); }
    void StopLive() override { m_ops.StopLive(); }
    bool IsLiveRunning() const override { return m_live.IsRunning(); }
    bool IsBusy() const override { return m_ops.IsBusy(); }
    bool BeginTimeLapse(std::function<void()> stop) override;
    void EndTimeLapse() override;
    bool IsOperationRunning() const override { return m_ops.IsOperationRunning(); }
    bool IsLiveFramePending() const override;
    void BeforeLiveSettingChange() override;
    void AfterLiveSettingChange() override;
    // Frames taken for the live pane while live view was off.
    const FrozenFrameTaker& FrozenFrames() const { return m_frozen; }
    void Capture(bool timeLapse, OperationDone done) override;
    void Balance(bool black, OperationDone done) override;
    std::optional<int> LiveSceneLevel() override;
    void SwapDisplays() override;
    void ToggleExternalTrigger() override;
    void RecalculateShading(std::function<void()> done) override;
    void ReportError(int code, int subCode) override;
    // Auto print: the print route prints the picture at once, without a dialog.
    void PrintCurrentPicture() override;

    // The save operation (Save, Save As and the merge dialog): 1 when it started, 0 when another
    // operation runs; its errors are reported when it ends. `done` follows with whether the file
    // was written (at once with false when it could not start).
    int Save(std::function<void(bool saved)> done = {});
    // Before the unsaved picture on screen would be dropped: asks whether to save it. True when
    // the caller may go on now (nothing unsaved, or "No"); after "Yes" the save runs and
    // `afterSave` follows once the picture was written; Cancel ends it.
    bool ConfirmDiscardPicture(std::function<void()> afterSave);
    // A shot taken over an unsaved one keeps the older picture until the next save; this puts
    // it back on screen (the newer one, if unsaved, is kept in its place).
    bool RestoreUnsavedShot();
    bool HasKeptUnsavedShot() const { return !m_keptShot.picture.isNull(); }
    // File > Setting > Load of a chosen file, after the unsaved-picture question.
    void LoadSettingFileFrom(const QString& path);
    // File Merge of the retouch dialog: the merge dialog as a session of its own.
    void OpenMerge();
    // Pictures given on the command line or handed over by a second start: the first that
    // exists is opened (asking about an unsaved picture first); none found or a busy window is
    // said in a message.
    void OpenFiles(const QStringList& files);
    // Edit > Retouch: the retouch route as an operation while the retouch dialog is open.
    void Retouch();
    RetouchDialogEditor& RetouchEditor() { return *m_retouchEditor; }
    void RefreshAll();
    // Sets the picture state; state 0 also clears the picture on the still display.
    void SetImageState(int state);
    // Adds a receiver of refresh hints (the control panel, dialogs).
    void AddRefreshReceiver(std::uint32_t bits, RefreshDispatch::Receiver receiver);
    // File > Delete: the pictures checked in the thumbnail strip, each after a question. The
    // number deleted.
    int DeleteCheckedPictures();

    // Parts, for dialogs and tests.
    bool IsInitialised() const { return m_initialised; }
    // The window's menus, toolbar and panes take input (no operation runs).
    bool IsInterfaceEnabled() const { return m_interfaceEnabled; }
    bool IsCameraReady() const { return m_cameraReady; }
    bool IsLargeLayout() const { return m_layout.large; }
    const FrameLayout& Layout() const { return m_layout; }
    CKroDoc& Document() { return m_doc; }
    CKroFlowControl& Flow() { return m_flow; }
    // What the program is doing; every long operation runs through it.
    const OperationController& Operations() const { return m_ops; }
    CKroBufferControl& Buffers() { return m_buffers; }
    CKroErrorControl* ErrorControl() { return m_errorControl.get(); }
    CKroDisplayOutput& MainDisplay() { return *m_mainDisplay; }
    // The File menu's Save and Save As (their questions replaceable in tests).
    FileCommands* Files() { return m_fileCommands.get(); }
    CKroFileOutput& FileOutput() { return m_fileOutput; }
    // The Scale command, its dialog and the scale bars of the panes.
    FrameScale* Scale() const { return m_scale; }
    CKroDisplayOutput& SubDisplay() { return *m_subDisplay; }
    CKroPrinterOutput& PrinterOutput() { return m_printer; }
    // The annotation palette and the still pane's annotations.
    AnnotationTools* Annotations() const { return m_annotationTools.get(); }
    DisplayPane* MainDisplayPane() const { return m_mainPane; }
    DisplayPane* SubDisplayPane() const { return m_subPane; }
    // The pane showing live (main when LiveWindowLeft is 1).
    DisplayPane* LivePane() const;
    CKroThumbnailView* ThumbnailView() const { return m_thumbnails; }
    QWidget* ControlPane() const { return m_controlPane; }
    HistogramView* Histogram() const { return m_histogramView; }
    CKroMainControlView* ControlPanel() const { return m_panel; }
    const CKroShadingProcess& ShadingProcess() const { return m_shading; }
    const CKroRGBProcess& ColourProcess() const { return m_rgb; }
    // Replaceable for tests: answers the chosen path, or an empty text on Cancel.
    std::function<QString(const QString& folder)> chooseOpenPath;

    QLabel* ClockLabel() const { return m_clock; }
    UserToolList& UserTools() { return m_tools; }
    // The command of that name (frame_action_table.h); null for an unknown name.
    QAction* Action(std::string_view name) const;
    FrameActions& Actions() { return *m_actions; }
    // The display output that shows the still picture, and the one that shows live.
    CKroDisplayOutput& StillDisplay();
    CKroDisplayOutput& LiveDisplay();
    // Live frames taken by the live worker so far.
    std::uint64_t LivePasses() const { return m_live.Passes(); }

    static QString AboutText();
    static QString ClockText(const QTime& time);

    // The View and Live "Full Screen" commands and the way back (a key or a click in the
    // full-screen window).
    void EnterPictureFullScreen();
    void EnterLiveFullScreen();
    void LeaveFullScreen();
    bool IsFullScreenShown() const;
    CKroFullScreenOutput* FullScreenWindow() const { return m_fullScreen; }

    // Runs user tool `index` (0-based); false with the message shown when it could not start.
    bool RunUserTool(int index);
    // What RunUserTool would start.
    ToolInvocation UserToolInvocation(int index) const;

    // DocumentHost.
    bool HasMainFrame() const override { return true; }
    void CaptionChanged(const std::string& caption) override;
    void SetWaitCursor(bool on) override;
    // DocumentHost and FlowFrame.
    void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override;
    // What an operation threw, in a message box once the operation has ended.
    void ReportFailure(std::exception_ptr failure);
    // An operation's end: the pending error, else what it threw, if anything.
    void ReportOutcome(std::exception_ptr failure);

signals:
    // The external trigger fired while a shot may be taken: the control panel takes one as if
    // its EXPOSURE button was pressed.
    void externalTriggerFired();

public slots:
    void showAbout();
    void toggleLive();
    void loadSettingFile();
    void saveSettingFile();
    void showLauncherProperty();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateComponents();
    void CreatePanes();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateFullScreen();
    void RestorePlacement(const QRect& work);
    void SuspendExternalTrigger();
    void ResumeExternalTrigger();
    void RebuildToolMenu();
    void WireRefresh();
    // Delete and the thumbnails' Property (main_frame_library.cpp).
    void WireLibraryCommands();
    // The save page's DriveInfo, once the panel has made its settings sheet.
    void WireDriveInfo();
    LiveRunner::Hooks LiveHooks();
    void OnExternalTrigger();
    void OnLiveStopped(int code, int subCode);
    // Live view's own start and stop, as the operation controller runs them.
    void BeginLive();
    int FinishCapture(bool timeLapse);
    void AbortUntilEnded();
    void EndLive();
    // With live view off, a new live frame for the live pane (coalesced to one per turn of the
    // event loop); nothing while live view runs, an operation runs or the program closes.
    void ScheduleFrozenFrame();
    FrozenFrameTaker::Hooks FrozenFrameHooks();
    void FinishLiveStop();
    void OnStateChanged(OperationState state);
    void UpdateEnabled();
    void UpdateToolWindows();
    void UpdateLiveChecks();
    void Shutdown();
    void UpdateImageFolders();
    // Applies the actions' enabling rules (a picture on screen, an unsaved shot kept).
    void UpdateSaveCommands();
    void WireMerge();
    void RunFileCommand(int (FileCommands::*command)());
    void OpenPicture(const QString& path);
    // File > Open: the image file dialog in open mode on the image folder, then the open route.
    void OpenWithDialog();
    // Adds the named actions to `menu`; a null name is a separator.
    void Place(QMenu* menu, std::initializer_list<const char*> names);
    // The print commands, the printer output's wiring and its print operation.
    void WirePrinting();
    void RunPrintCommand(PrintKind kind, bool askLayout);
    // The annotation palette's commands and the save's annotation overlay.
    void WireAnnotations();
    // main_frame_unsaved.cpp.
    void KeepUnsavedShot();
    void AfterShotOverUnsaved();
    void ShowKeptShotNotice();
    void ReportUnreadSettingFile();

    CKroDoc& m_doc;
    FrameOptions m_options;
    FrameLayout m_layout;
    DocumentLink m_link;
    LibraryDocumentLink m_library;
    ProcessDocumentLink m_processLink;
    DisplayDocumentLink m_displayLink;
    SaveDocumentLink m_saveLink;
    RetouchDocumentLink m_retouchLink;
    PrintDocumentLink m_printLink;
    QtErrorPresenter m_qtPresenter;
    ErrorPresenter* m_presenter = nullptr;
    std::unique_ptr<CKroErrorControl> m_errorControl;
    CKroBufferControl m_buffers;
    CKroFlowControl m_flow;
    CKroCCDInput m_camera;
    CKroFileInput m_fileInput;
    CKroFileOutput m_fileOutput;
    CKroRetouchProcess m_retouch;
    std::unique_ptr<RetouchDialogEditor> m_retouchEditor;
    std::unique_ptr<FrameMergeSave> m_mergeSave;
    MergeDialogMemory m_mergeMemory;
    MergeDialog* m_mergeDialog = nullptr;
    bool m_mergeAfterRetouch = false;
    CKroResizeProcess m_resize;
    CKroProfileProcess m_profile;
    CKroNoiseCutProcess m_noiseCut;
    CKroRGBProcess m_rgb;
    CKroShadingProcess m_shading;
    CKroFocusProcess m_focus;
    std::unique_ptr<CKroDisplayOutput> m_mainDisplay;
    std::unique_ptr<CKroDisplayOutput> m_subDisplay;
    CKroPrinterOutput m_printer{this};
    RefreshDispatch m_dispatch;
    UserToolList m_tools;

    DisplayPane* m_mainPane = nullptr;
    DisplayPane* m_subPane = nullptr;
    CKroThumbnailView* m_thumbnails = nullptr;
    QWidget* m_controlPane = nullptr;
    HistogramView* m_histogramView = nullptr;
    CKroMainControlView* m_panel = nullptr;
    CKroProcessDialog* m_progress = nullptr;
    CKroSaveNowDialog* m_saveNow = nullptr;
    CKroShadingNowDialog* m_shadingNow = nullptr;
    CKroFullScreenOutput* m_fullScreen = nullptr;
    FrameScale* m_scale = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_optionMenu = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_thumbnailStatus = nullptr;
    ThumbnailProgress* m_thumbnailProgress = nullptr;
    QLabel* m_clock = nullptr;
    QTimer* m_clockTimer = nullptr;
    QTimer* m_abortRepeat = nullptr;
    std::unique_ptr<FrameActions> m_actions;
    std::vector<QAction*> m_toolActions;

    bool m_initialised = false;
    bool m_cameraReady = false;
    bool m_uiDisabled = true;  // the window starts disabled until the first live pass
    bool m_interfaceEnabled = false;
    std::atomic<bool> m_closing{false};  // read by the workers
    bool m_shutDown = false;
    bool m_liveBeforeFullScreen = false;
    bool m_triggerSuspended = false;  // switched off for the full-screen time
    // The unsaved shot a newer one replaced on screen.
    struct KeptShot {
        Image picture;
        PictureTexts texts;
        CaptureInfo info;
        PictureRecord record;
    } m_keptShot;
    // Follows the next save started through the file commands (the save-changes question).
    std::function<void(bool saved)> m_saveDone;
    QString m_settingFolder;  // where the setting-file dialogs were used last
    // Refresh hints that came while an operation's route ran, sent when it has ended.
    std::uint32_t m_heldHints = 0;
    int m_settingsObserver = 0;

    std::unique_ptr<AnnotationTools> m_annotationTools;

    bool m_frozenScheduled = false;
    bool m_frozenCorrected = false;  // the frozen frame gets the live colour correction

    // Declared last: destroyed (stopped and joined) before anything they use.
    FrozenFrameTaker m_frozen;
    LiveRunner m_live;
    std::unique_ptr<FileCommands> m_fileCommands;
    TriggerWatcher m_trigger;
    OperationController m_ops;
};

}  // namespace lumo
