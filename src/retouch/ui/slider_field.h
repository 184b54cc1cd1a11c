#pragma once

#include <QWidget>

class QLineEdit;
class QSlider;

namespace lumo {

// One value of a retouch page: a slider and, when wanted, an edit field that follow each
// other. The slider reports its value while the thumb is dragged (at most once per pass of
// the event loop, so a slow trial never queues behind the mouse) and when it is let go; the
// field reports every change of its text that reads as a number, after limiting it
// to the range and moving the slider there. The value is the slider position / divisor.
class SliderField : public QWidget {
    Q_OBJECT

public:
    SliderField(const QString& label, int minimum, int maximum, int step, int neutral,
                bool withField, QWidget* parent = nullptr, int divisor = 1);

    double value() const;
    int position() const;
    void setPosition(int position);
    void reset() { setPosition(neutral_); }

    QSlider* slider() const { return slider_; }
    QLineEdit* field() const { return field_; }

signals:
    void changed();

private:
    QString text(int position) const;
    void onTextEdited(const QString& text);

    QSlider* slider_ = nullptr;
    QLineEdit* field_ = nullptr;
    int neutral_ = 0;
    int divisor_ = 1;
    bool writing_ = false;
    bool dragReportQueued_ = false;
};

}  // namespace lumo
