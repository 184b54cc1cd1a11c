#pragma once

#include <QDialog>
#include <functional>

#include "app/time_lapse_schedule.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace lumo {

// The time-lapse run window ("Timer"): it ticks the run's schedule every 200 ms, asks for each
// shot when it is due, and shows the plan, the shot count, the status and the rest of the time.
// It is modal to the program but never waits in an event loop of its own: shots run as the
// frame's operations and come back through their completion. STOP, Esc and closing the window
// all stop the run; a shot under way is finished first.
class CKroTimerRunDlg : public QDialog {
    Q_OBJECT

public:
    // Takes one time-lapse shot and calls `ended` (UI thread) with whether it succeeded, after
    // any error it left was reported.
    using Shoot = std::function<void(std::function<void(bool succeeded)> ended)>;

    CKroTimerRunDlg(const TimeLapseSchedule::Plan& plan, Shoot shoot,
                    std::function<bool()> captureRunning, QWidget* parent = nullptr);

    // Shows the window and starts the clock: the first shot is due a second later.
    void Begin();
    // The STOP button.
    void Stop();

    // The run's clock; by default the program clock.
    void setTimeSource(std::function<Clock::Duration()> now) { now_ = std::move(now); }

    const TimeLapseSchedule& Schedule() const { return schedule_; }
    QPushButton* stopButton() const { return stop_; }
    QLabel* statusLabel() const { return status_; }
    QLabel* restLabel() const { return rest_; }
    QProgressBar* progressBar() const { return progress_; }

signals:
    // The run is over: 0 after the last shot (or "too short intervals"), -2 after STOP.
    void runEnded(int result);

public slots:
    // One tick of the schedule (the timer's; tests may call it after moving the clock).
    void Tick();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void shotEnded(bool succeeded);
    void showState();
    void finish();

    TimeLapseSchedule schedule_;
    Shoot shoot_;
    std::function<bool()> captureRunning_;
    std::function<Clock::Duration()> now_;
    QTimer* timer_ = nullptr;
    QLabel* description_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* rest_ = nullptr;
    QPushButton* stop_ = nullptr;
    bool finished_ = false;
};

}  // namespace lumo
