#pragma once

#include <QObject>

class QScrollBar;
class QWidget;

namespace lumo {

class DisplayView;

// The scroll bars of a still pane. They show while the picture at its zoom is larger than the
// pane, take their room from the view (so no picture pixel hides under them), and move the
// view as the hand tool does.
class PaneScrollBars : public QObject {
    Q_OBJECT
public:
    PaneScrollBars(QWidget& pane, DisplayView& view);

    // Shows, hides and places the bars for the pane's size and the view's zoom and position,
    // and gives the view the room that is left. Called after anything that moves the view.
    void sync();

    QScrollBar* horizontal() const { return horizontal_; }
    QScrollBar* vertical() const { return vertical_; }

signals:
    // The user moved a bar: the view has moved.
    void scrolled();

private:
    void moved(bool horizontal, int value);

    QWidget& pane_;
    DisplayView& view_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    bool syncing_ = false;
};

}  // namespace lumo
