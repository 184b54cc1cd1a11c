/*
 * A labelled horizontal slider, with an optional text field kept in step with it. Positions are
 * integers; the shown value is position / divisor. The changed() signal is emitted once a user's
 * step has landed: after a release, after a keyboard or page step, after typing, and during a drag
 * at most once per event-loop pass. writing_ keeps the slider's echo from overwriting the text
 * being typed.
 */
#include "retouch/ui/slider_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <cmath>
#include <utility>

#include "retouch/preview_geometry.h"

namespace lumo {

// neutral is the starting position; divisor turns positions into shown values.
SliderField::SliderField(const QString& label, int minimum, int maximum, int step, int neutral,
                         bool withField, QWidget* parent, int divisor)
    : QWidget(parent), neutral_(neutral), divisor_(divisor) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(label, this);
    name->setMinimumWidth(80);
    layout->addWidget(name);
    if (withField) {
        field_ = new QLineEdit(this);
        field_->setFixedWidth(56);
        // Eight characters fit the "%5.2f" texts and plain integers.
        field_->setMaxLength(8);
        layout->addWidget(field_);
        connect(field_, &QLineEdit::textEdited, this, &SliderField::onTextEdited);
    }
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(minimum, maximum);
    slider_->setPageStep(step);
    slider_->setTickInterval(step);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setMinimumWidth(200);
    layout->addWidget(slider_, 1);
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        // writing_ is set only while onTextEdited moves the slider, so the text being typed is not
        // rewritten.
        if (field_ != nullptr && !writing_) {
            field_->setText(text(position));
        }
        // While dragged the preview follows the thumb: the newest position when the event
        // loop comes round, positions passed meanwhile are skipped.
        if (slider_->isSliderDown() && !std::exchange(dragReportQueued_, true)) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    dragReportQueued_ = false;
                    emit changed();
                },
                Qt::QueuedConnection);
        }
    });
    // Keyboard and page steps have no release: they report at once.
    connect(slider_, &QSlider::actionTriggered, this, [this](int action) {
        // Drag moves are reported through valueChanged. actionTriggered comes before the value
        // changes, so the queued emit lets listeners read the new value.
        if (action != QAbstractSlider::SliderMove) {
            QMetaObject::invokeMethod(
                this, [this] { emit changed(); }, Qt::QueuedConnection);
        }
    });
    // The release reports the final position at once; a drag report already queued may still
    // follow it.
    connect(slider_, &QSlider::sliderReleased, this, [this] { emit changed(); });
    // The field is written here as well, since valueChanged does not fire when neutral equals the
    // slider's starting value.
    setPosition(neutral);
}

QString SliderField::text(int position) const {
    if (divisor_ == 1) {
        return QString::number(position);
    }
    // Example: position 125 with divisor 100 gives " 1.25", padded to five characters.
    return QString::asprintf("%5.2f", static_cast<double>(position) / divisor_);
}

double SliderField::value() const {
    return static_cast<double>(slider_->value()) / divisor_;
}

int SliderField::position() const {
    return slider_->value();
}

void SliderField::setPosition(int position) {
    slider_->setValue(position);
    if (field_ != nullptr) {
        // The text is taken from value(), not from the argument, since setValue clamps: a position
        // out of range shows the limited value.
        field_->setText(text(slider_->value()));
    }
}

void SliderField::onTextEdited(const QString& typed) {
    // The parsed value is limited to the slider's range; text that yields no value changes
    // nothing.
    const auto value =
        fieldValue(typed.toStdString(), static_cast<double>(slider_->minimum()) / divisor_,
                   static_cast<double>(slider_->maximum()) / divisor_);
    if (!value) {
        return;
    }
    // Example: "1.257" with divisor 100 gives 125.7, rounded to position 126.
    const int position = static_cast<int>(std::lround(*value * divisor_));
    writing_ = true;
    slider_->setValue(position);
    writing_ = false;
    // A limited value is written back; a fraction being typed is left alone.
    const auto raw = fieldValue(typed.toStdString(), -1e300, 1e300);
    // Example: with range 0..100 and divisor 1, "150" is limited to 100, so raw differs and the
    // field shows "100". Integer text such as "007" is also rewritten, while "1." in a fractional
    // field stays as typed.
    if (raw != value || (divisor_ == 1 && typed != text(position))) {
        field_->setText(text(position));
    }
    // Typing has no release, so the report goes out at once.
    emit changed();
}

}  // namespace lumo
