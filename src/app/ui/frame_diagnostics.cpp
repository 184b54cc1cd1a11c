/*
 * Runs optional diagnostic sessions chosen by environment variables, after the main frame's event
 * loop starts, and closes the frame when they end. LUMO_MEASURE_FPS (seconds, at least 0.5) takes
 * precedence: live view is measured at the user's exposure and again at 5 ms, then a producer
 * thread posts synthetic 1372x1024 frames into the live display's mailbox, and each result is
 * printed to stdout. Otherwise LUMO_SCREENSHOT names a file that receives a grab of the frame
 * after a delay, and a failed save sets the flag diagnosticsFailed reports.
 */
#include "app/ui/frame_diagnostics.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/ui/main_frame.h"
#include "document/kro_doc.h"
#include "output/display_output.h"
#include "output/ui/display_pane.h"

namespace lumo {

namespace {

// Sums user and system CPU time of the whole process, every thread included, in milliseconds: 1 s
// 200000 us user plus 300000 us system gives 1500 ms.
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

void pumpFor(int ms) {
    // A nested event loop, so painting, timers and live frames keep being processed while waiting.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

PaneMeasurement measureLive(CMainFrame& frame, double seconds) {
    PaneMeasurement m;
    // These are the sizes recorded for the report; the pane's actual frames are not inspected.
    m.width = 686;
    m.height = 512;
    pumpFor(500);  // let live view settle
    DisplayPane* pane = frame.LivePane();
    // The frame and CPU figures are differences from counters taken here; cpuMsPerFrame is left
    // unset when nothing was painted, so it never divides by zero.
    const auto painted0 = pane->framesPainted();
    const auto passes0 = frame.LivePasses();
    const double cpu0 = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    pumpFor(static_cast<int>(seconds * 1000));
    m.seconds = clock.elapsed() / 1000.0;
    m.framesPainted = pane->framesPainted() - painted0;
    m.framesProduced = frame.LivePasses() - passes0;
    if (m.framesPainted > 0) {
        m.cpuMsPerFrame = (processCpuMs() - cpu0) / static_cast<double>(m.framesPainted);
    }
    return m;
}

// Posts full-size frames into the live display's mailbox as fast as it takes them.
PaneMeasurement measurePosted(CMainFrame& frame, double seconds, int width, int height) {
    PaneMeasurement m;
    m.width = width;
    m.height = height;
    // Live view is stopped so that camera frames do not mix with the posted ones.
    frame.StopLive();
    CKroDisplayOutput& display =
        frame.LivePane() == frame.MainDisplayPane() ? frame.MainDisplay() : frame.SubDisplay();
    DisplayPane* pane = frame.LivePane();
    Image source = Image::create(width, height, PixelFormat::BGR24);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = source.row(y);
        for (int x = 0; x < width; ++x) {
            // A gradient in B, G and R whose bytes wrap every 256 pixels.
            row[3 * x] = static_cast<std::uint8_t>(x);
            row[3 * x + 1] = static_cast<std::uint8_t>(y);
            row[3 * x + 2] = static_cast<std::uint8_t>(x + y);
        }
    }
    std::atomic<bool> stop{false};
    std::atomic<unsigned long long> produced{0};
    const auto painted0 = pane->framesPainted();
    const double cpu0 = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    std::thread producer([&] {
        while (!stop.load()) {
            // A refused post is still counted as produced, but only an accepted frame wakes the
            // pane.
            if (display.Mailbox().post(source)) {
                pane->liveFrameReady();
            }
            produced.fetch_add(1);
            // A camera delivers frames, it does not spin: about 200 frames a second at most.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    pumpFor(static_cast<int>(seconds * 1000));
    stop.store(true);
    // The thread is joined before its counters are read and before `source`, `stop` and
    // `produced`, which it captures by reference, go out of scope.
    producer.join();
    m.seconds = clock.elapsed() / 1000.0;
    m.framesPainted = pane->framesPainted() - painted0;
    m.framesProduced = produced.load();
    if (m.framesPainted > 0) {
        m.cpuMsPerFrame = (processCpuMs() - cpu0) / static_cast<double>(m.framesPainted);
    }
    return m;
}

}  // namespace

QString formatMeasurement(const PaneMeasurement& m) {
    return QStringLiteral(
               "frames %1x%2: %3 frames painted in %4 s = %5 fps (%6 produced), "
               "CPU %7 ms per painted frame")
        .arg(m.width)
        .arg(m.height)
        .arg(m.framesPainted)
        .arg(m.seconds, 0, 'f', 2)
        .arg(m.paintedPerSecond(), 0, 'f', 1)
        .arg(m.framesProduced)
        .arg(m.cpuMsPerFrame, 0, 'f', 2);
}

namespace {
bool diagnosticRunFailed = false;
}  // namespace

bool diagnosticsFailed() {
    return diagnosticRunFailed;
}

bool scheduleDiagnostics(CMainFrame& frame) {
    const QByteArray shot = qgetenv("LUMO_SCREENSHOT");
    const QByteArray measure = qgetenv("LUMO_MEASURE_FPS");
    if (!measure.isEmpty()) {
        // A value that is not a number reads as 0 and becomes 0.5 seconds. The zero-delay timer
        // runs once the event loop is running.
        const double seconds = std::max(0.5, measure.toDouble());
        QTimer::singleShot(0, &frame, [&frame, seconds] {
            const PaneMeasurement live = measureLive(frame, seconds);
            std::printf("%s (exposure %.1f ms)\n", formatMeasurement(live).toUtf8().constData(),
                        frame.Document().GetExposureSeconds() * 1000.0);
            // Again with a short exposure, so the camera is not what limits the rate; the
            // user's exposure is put back before anything is written.
            const double exposure = frame.Document().GetExposureSeconds();
            frame.StopLive();
            frame.Document().SetExposureSeconds(0.005);
            frame.StartLive();
            const PaneMeasurement fast = measureLive(frame, seconds);
            std::printf("%s (exposure %.1f ms)\n", formatMeasurement(fast).toUtf8().constData(),
                        frame.Document().GetExposureSeconds() * 1000.0);
            frame.StopLive();
            frame.Document().SetExposureSeconds(exposure);
            const PaneMeasurement large = measurePosted(frame, seconds, 1372, 1024);
            std::printf("%s\n", formatMeasurement(large).toUtf8().constData());
            std::fflush(stdout);
            frame.close();
        });
        return true;
    }
    if (!shot.isEmpty()) {
        bool ok = false;
        int delay = qEnvironmentVariableIntValue("LUMO_SCREENSHOT_DELAY_MS", &ok);
        if (!ok) {
            // Unset or not an integer: 3000 ms.
            delay = 3000;
        }
        const QString path = QString::fromLocal8Bit(shot);
        QTimer::singleShot(delay, &frame, [&frame, path] {
            // The format of the saved file follows the path's extension; a failed save sets
            // diagnosticRunFailed.
            const bool saved = frame.grab().save(path);
            std::fprintf(stderr, "%s: %s\n", saved ? "screenshot saved" : "screenshot failed",
                         path.toLocal8Bit().constData());
            if (!saved) {
                diagnosticRunFailed = true;
            }
            frame.close();
        });
        return true;
    }
    return false;
}

}  // namespace lumo
