#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/single_instance_lock.h"
#include "app/ui/frame_actions.h"
#include "app/ui/frame_diagnostics.h"
#include "app/ui/instance_beacon.h"
#include "app/ui/main_frame.h"
#include "app/ui/splash_window.h"
#include "app/ui/termination_signals.h"
#include "base/temporary_files.h"
#include "camera/camera_lock.h"
#include "document/command_line.h"
#include "document/kro_doc.h"
#include "lumo_version.h"
#include "senslink/camera_choice.h"

namespace {

bool displayAvailable() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0') {
        return true;  // the user chose a platform (offscreen, xcb, wayland...)
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const lumo::CommandLine commandLine = lumo::CommandLine::parse(args);
    if (commandLine.showHelp) {
        std::fputs(lumo::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (commandLine.showVersion) {
        std::printf("%s %s\n", lumo::kProgramName, lumo::kVersion);
        return 0;
    }
    if (!commandLine.camera.empty() &&
        !lumo::chooseCamera(commandLine.camera, lumo::CameraChoiceSource::CommandLine)) {
        std::fprintf(stderr, "%s: --camera %s names no camera (sim, aravis, aravis:DEVICE-ID)\n",
                     lumo::kProgramName, commandLine.camera.c_str());
        return 2;
    }
    if (!displayAvailable()) {
        std::fprintf(stderr,
                     "%s: no display found; start it from a desktop session, or under "
                     "xvfb-run for a virtual one.\n",
                     lumo::kProgramName);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(lumo::kProgramName));
    QApplication::setApplicationVersion(QString::fromLatin1(lumo::kVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("lumo1c"));
    QApplication::setWindowIcon(lumo::ProgramIcon());
    // One instance per user: a second start brings the first window to the front and ends.
    lumo::SingleInstanceLock instanceLock;
    const std::string lockPath = lumo::SingleInstanceLock::defaultPath(lumo::kProgramName);
    const auto lockResult = instanceLock.acquire(lockPath);
    const QString beaconName = lumo::InstanceBeacon::nameBesideLock(lockPath);
    QStringList pictures;
    for (const std::string& file : commandLine.files) {
        pictures.append(QFileInfo(QString::fromStdString(file)).absoluteFilePath());
    }
    if (lockResult == lumo::SingleInstanceLock::Result::HeldElsewhere) {
        if (lumo::InstanceBeacon::notifyRunning(beaconName, pictures)) {
            std::fprintf(stderr,
                         pictures.isEmpty()
                             ? "%s is already running; its window was brought to the front.\n"
                             : "%s is already running; the picture was handed to its window.\n",
                         lumo::kProgramName);
        } else {
            std::fprintf(stderr,
                         "%s is already running but did not answer; look for its window, or end "
                         "it and start again.\n",
                         lumo::kProgramName);
        }
        return 0;
    }
    // The camera has one owner at a time: a script or the capture tool holding it is named
    // when the window cannot take it.
    lumo::CameraLock::enableForProgram(lumo::kProgramName);
    lumo::showSplashWindow();
    // The document initialises the camera library and reads the settings; the frame creates
    // and wires every component. The document outlives the frame.
    lumo::CKroDoc document;
    lumo::StartupOptions options;
    options.commandLine = commandLine;
    document.Startup(options);
    lumo::CMainFrame window(document);
    // Saves cut short by a crash leave dot-files where the file system has no unnamed files.
    const lumo::PictureFolders folders = document.Picture().Folders();
    lumo::removeStaleTemporaryFiles(folders.imageFolder);
    lumo::removeStaleTemporaryFiles(folders.thumbnailFolder);
    lumo::InstanceBeacon beacon;
    beacon.listen(beaconName);
    QObject::connect(&beacon, &lumo::InstanceBeacon::raiseRequested, &window, [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    QObject::connect(&beacon, &lumo::InstanceBeacon::openRequested, &window,
                     [&window](const QStringList& files) { window.OpenFiles(files); });
    // The session ending or Ctrl+C closes the window the normal way, so settings are kept.
    lumo::TerminationSignals termination;
    QObject::connect(&termination, &lumo::TerminationSignals::terminationRequested, &window,
                     [&window](int) { lumo::closeWhenPossible(&window); });
    window.show();
    window.StartUp();
    if (!pictures.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, pictures] { window.OpenFiles(pictures); });
    }
    lumo::scheduleDiagnostics(window);
    const int status = QApplication::exec();
    // A diagnostic run that could not do its job (a screenshot not saved) fails.
    return status != 0 ? status : (lumo::diagnosticsFailed() ? 1 : 0);
}
