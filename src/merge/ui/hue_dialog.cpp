/*
 * Shared base of the add and modify colour dialogs; it keeps its name, hue edit, slider, strip and
 * swatch showing one hue. The slider, Enter in the hue edit and a dye list choice all route
 * through showHue, which clamps the hue and updates the slider, the edit and the swatch.
 * Subclasses call takeFields on confirm to validate and store the name and the hue.
 */
#include "merge/ui/hue_dialog.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>

#include "merge/ui/color_label.h"
#include "merge/ui/color_list_dialog.h"

namespace lumo {

HueDialog::HueDialog(const QString& title, const QString& okText, std::string tablePath,
                     QWidget* parent)
    : QDialog(parent),
      nameEdit_(new QLineEdit(this)),
      hueEdit_(new QLineEdit(this)),
      slider_(new QSlider(Qt::Horizontal, this)),
      strip_(new ColorLabel(ColorLabel::Kind::HueStrip, this)),
      swatch_(new ColorLabel(ColorLabel::Kind::Swatch, this)),
      listButton_(new QPushButton(QStringLiteral("..."), this)),
      okButton_(new QPushButton(okText, this)),
      cancelButton_(new QPushButton(QStringLiteral("Cancel"), this)),
      buttonRow_(new QHBoxLayout),
      tablePath_(std::move(tablePath)) {
    setWindowTitle(title);
    showMessage = [this](const QString& text, const QString& caption) {
        QMessageBox::warning(this, caption, text);
    };
    chooseFromList = [this]() -> std::optional<ColorTableEntry> {
        // A fresh list dialog for each call, parented to this one and destroyed on return.
        ColorListDialog list(tablePath_, this);
        if (list.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return list.choice();
    };
    // The slider's range matches the range the hue edit accepts, 0 to kMaxHue.
    slider_->setRange(0, kMaxHue);
    strip_->setFixedHeight(12);
    swatch_->setFixedSize(48, 48);
    hueEdit_->setMaximumWidth(60);
    listButton_->setMaximumWidth(32);
    // No button takes Enter by default; keyPressEvent decides what Enter does.
    for (QPushButton* button : {listButton_, okButton_, cancelButton_}) {
        button->setAutoDefault(false);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 0);
    grid->addWidget(nameEdit_, 0, 1, 1, 2);
    grid->addWidget(listButton_, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Hue"), this), 1, 0);
    grid->addWidget(hueEdit_, 1, 1);
    grid->addWidget(swatch_, 1, 3, 3, 1);
    grid->addWidget(strip_, 2, 1, 1, 2);
    grid->addWidget(slider_, 3, 1, 1, 2);
    buttonRow_->addStretch();
    buttonRow_->addWidget(okButton_);
    buttonRow_->addWidget(cancelButton_);
    grid->addLayout(buttonRow_, 4, 0, 1, 4);
    grid->setColumnMinimumWidth(2, 200);

    connect(slider_, &QSlider::valueChanged, this, [this](int value) { showHue(value); });
    connect(hueEdit_, &QLineEdit::returnPressed, this, &HueDialog::applyTypedHue);
    connect(listButton_, &QPushButton::clicked, this, &HueDialog::chooseFromTable);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void HueDialog::showHue(int hue) {
    // Clamping keeps hue_ within 0 to 240 even for values from elsewhere; for example, 300 shows
    // as 240.
    hue_ = std::clamp(hue, 0, kMaxHue);
    // Setting the slider fires valueChanged, which calls back here. The check makes that second
    // call stop without setting the slider again.
    if (slider_->value() != hue_) {
        slider_->setValue(hue_);
    }
    hueEdit_->setText(QString::number(hue_));
    swatch_->setColor(hueColor(hue_));
}

void HueDialog::applyTypedHue() {
    bool number = false;
    // trimmed lets surrounding spaces pass; toInt fails on anything else, such as 12.5 or an empty
    // edit.
    const int hue = hueEdit_->text().trimmed().toInt(&number);
    if (!number || hue < 0 || hue > kMaxHue) {
        showMessage(QStringLiteral("Please enter an integer between 0 and %1.").arg(kMaxHue),
                    windowTitle());
        return;
    }
    showHue(hue);
}

void HueDialog::chooseFromTable() {
    const std::optional<ColorTableEntry> entry = chooseFromList();
    if (!entry) {
        return;
    }
    nameEdit_->setText(QString::fromStdString(entry->name));
    showHue(entry->hue);
}

// Checks the hue, then the name length, then an empty name, and shows only the first refusal.
// name_ and hue_ change only when all checks pass, so a refused confirm leaves the earlier values.
bool HueDialog::takeFields(int maxNameLength) {
    bool number = false;
    // The hue is read from the edit, not from hue_, so a typed value that was never applied with
    // Enter still counts.
    const int hue = hueEdit_->text().trimmed().toInt(&number);
    if (!number || hue < 0 || hue > kMaxHue) {
        showMessage(QStringLiteral("Please enter an integer between 0 and %1.").arg(kMaxHue),
                    windowTitle());
        hueEdit_->setFocus();
        return false;
    }
    const QString name = nameEdit_->text();
    if (maxNameLength > 0 && name.size() > maxNameLength) {
        showMessage(QStringLiteral("Please enter no more than %1 characters.").arg(maxNameLength),
                    windowTitle());
        nameEdit_->setFocus();
        return false;
    }
    if (name.isEmpty()) {
        // Unlike the other refusals, this one uses a fixed caption and moves no focus.
        showMessage(QStringLiteral("Color Name failed."), QStringLiteral("Merge Images"));
        return false;
    }
    name_ = name;
    hue_ = hue;
    return true;
}

void HueDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == hueEdit_) {
        return;  // the edit took the hue; Enter there does not close the dialog
    }
    QDialog::keyPressEvent(event);
}

}  // namespace lumo
