/*
 * Runs a time-lapse schedule in a window. Begin starts the schedule and a 200 ms timer. Each Tick
 * asks the schedule what to do, given the current time and whether capture is running. A Shoot
 * step hands one shot to shoot_, and its completion comes back through shotEnded. STOP, Esc and
 * close requests all go to Stop. finish ends the run once: after a short pause it hides the window
 * and emits runEnded with the schedule's result.
 */
#include "app/ui/time_lapse_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/clock.h"

namespace lumo {
namespace {

constexpr int kTickMs = 200;
constexpr int kEndPauseMs = 100;  // lets the last status be seen

}  // namespace

CKroTimerRunDlg::CKroTimerRunDlg(const TimeLapseSchedule::Plan& plan, Shoot shoot,
                                 std::function<bool()> captureRunning, QWidget* parent)
    : QDialog(parent),
      schedule_(plan),
      shoot_(std::move(shoot)),
      captureRunning_(std::move(captureRunning)),
      now_([] { return activeClock().now(); }) {
    setWindowTitle(QStringLiteral("LUMO-1C in time laps operation"));
    // Not modal: the main window's close must reach the program, which stops the run. The
    // main window and its tool windows take no input meanwhile.
    setWindowModality(Qt::NonModal);
    // The dialog is not deleted when it closes, so its schedule stays readable after runEnded.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    description_ = new QLabel(QString::fromStdString(schedule_.DescriptionText()), this);
    status_ = new QLabel(this);
    status_->setMinimumWidth(320);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, static_cast<int>(plan.shots));
    progress_->setValue(0);
    rest_ = new QLabel(this);
    stop_ = new QPushButton(QStringLiteral("STOP"), this);
    stop_->setDefault(true);
    layout->addWidget(description_);
    layout->addWidget(status_);
    layout->addWidget(progress_);
    layout->addWidget(rest_);
    layout->addWidget(stop_, 0, Qt::AlignHCenter);
    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, &CKroTimerRunDlg::Tick);
    connect(stop_, &QPushButton::clicked, this, &CKroTimerRunDlg::Stop);
}

void CKroTimerRunDlg::Begin() {
    schedule_.Start(now_());
    showState();
    show();
    timer_->start();
}

void CKroTimerRunDlg::Tick() {
    // Tick is a public slot and may still be called after the end; this guard leaves the schedule
    // untouched then.
    if (finished_) {
        return;
    }
    // An unset callback counts as capture not running.
    const bool running = captureRunning_ && captureRunning_();
    switch (schedule_.Tick(now_(), running)) {
        case TimeLapseSchedule::Step::Shoot:
            showState();
            // The schedule learns the shot's outcome only through shotEnded, which also advances
            // the progress bar and may end the run.
            shoot_([this](bool succeeded) { shotEnded(succeeded); });
            return;
        case TimeLapseSchedule::Step::Ended:
            showState();
            finish();
            return;
        case TimeLapseSchedule::Step::Wait:
            showState();
            return;
    }
}

void CKroTimerRunDlg::shotEnded(bool succeeded) {
    schedule_.ShotEnded(succeeded, now_());
    progress_->setValue(static_cast<int>(schedule_.ShotsTaken()));
    showState();
    if (schedule_.Ending() != TimeLapseSchedule::End::Running) {
        finish();
    }
}

void CKroTimerRunDlg::Stop() {
    schedule_.RequestStop();
    showState();
    if (schedule_.Ending() != TimeLapseSchedule::End::Running) {
        finish();
    }
    // Otherwise the shot under way ends the run when it returns.
}

// The default reject would hide the dialog while the run goes on; Esc only requests the stop here.
void CKroTimerRunDlg::reject() {
    Stop();
}

void CKroTimerRunDlg::closeEvent(QCloseEvent* event) {
    if (!finished_) {
        // The window stays until the run has finished: the close request becomes a stop, and
        // finish hides the window later.
        event->ignore();
        Stop();
        return;
    }
    QDialog::closeEvent(event);
}

void CKroTimerRunDlg::showState() {
    status_->setText(QString::fromStdString(schedule_.StatusText()));
    rest_->setText(QString::fromStdString(schedule_.RestOfTimeText()));
}

void CKroTimerRunDlg::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    timer_->stop();
    stop_->setEnabled(false);
    const int result = schedule_.Result();
    // The result was taken before the pause; with this as context the delayed call is dropped if
    // the dialog is destroyed first.
    QTimer::singleShot(kEndPauseMs, this, [this, result] {
        hide();
        emit runEnded(result);
    });
}

}  // namespace lumo
