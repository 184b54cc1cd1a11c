#pragma once

#include <QWidget>

class QProgressBar;
class QToolButton;

namespace lumo {

// The status bar's word on thumbnails being made for a folder: how far the run is, and a way to
// stop it. Hidden while no run with pictures to do goes on.
class ThumbnailProgress : public QWidget {
    Q_OBJECT

public:
    explicit ThumbnailProgress(QWidget* parent = nullptr);

    void Show(int done, int total, bool running);
    QProgressBar* Bar() const { return bar_; }
    QToolButton* StopButton() const { return stop_; }

signals:
    void stopRequested();

private:
    QProgressBar* bar_;
    QToolButton* stop_;
};

}  // namespace lumo
