#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <atomic>
#include <functional>

#include "flow/progress.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace lumo {

// The capture and balance progress window: a bar, a centred text and a STOP button. The
// flow controller drives it from worker threads; every change is carried out on the UI
// thread, and the STOP press is kept in an atomic flag the polling thread reads.
class CKroProcessDialog : public QDialog, public ProgressWindow {
    Q_OBJECT

public:
    explicit CKroProcessDialog(QWidget* parent = nullptr);

    void Prepare(const std::string& title, const std::string& text) override;
    void Show() override;
    void Hide() override;
    bool IsStopPressed() const override { return m_stopPressed.load(); }
    void SetProgress(int percent, const std::string& text) override;
    void SetText(const std::string& text) override;

    // The shot's exposure, shown with the time left while the window is up; 0 shows none
    // (balance measurements). UI thread.
    void SetExposureInfo(const std::string& exposureText, double seconds);
    QLabel* timeLabel() const { return m_time; }

    QProgressBar* progressBar() const { return m_bar; }
    QLabel* textLabel() const { return m_text; }
    QPushButton* stopButton() const { return m_stop; }

protected:
    // Closing the window is a STOP press, never a way around it.
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QProgressBar* m_bar;
    QLabel* m_text;
    QPushButton* m_stop;
    QLabel* m_time;
    QTimer* m_clock;
    QElapsedTimer m_shown;
    std::string m_exposureText;
    double m_exposureSeconds = 0.0;
    std::atomic<bool> m_stopPressed{false};
};

}  // namespace lumo
