/*
 * A widget for one merge channel: it takes a source picture, either read from a file on a
 * SourceLoader worker or handed in directly, and keeps ChannelSettings edited by check boxes,
 * radio buttons, a colour list and sliders. Each change reruns processChannel into channel_ and
 * the preview and, once construction is over, emits recomposeRequested so the owner rebuilds the
 * composite. Dialogs are reached through the callables set in the constructor, so they can be
 * replaced. loading_ refuses a second read while one runs, and loadTicket_ lets clear() discard a
 * read that is still in flight.
 */
#include "merge/ui/channel_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <cstring>
#include <memory>

#include "imaging/ui/ui_thread.h"
#include "merge/channel_process.h"
#include "merge/color_position.h"
#include "merge/merge_source.h"
#include "merge/tone_table.h"
#include "merge/ui/color_add_dialog.h"
#include "merge/ui/color_label.h"
#include "merge/ui/color_modify_dialog.h"
#include "merge/ui/merge_canvas.h"

namespace lumo {
namespace {

// The source starts as a stub picture of this size, so that process() has something to work on
// before any file is loaded.
constexpr int kSourceStubWidth = 66;
constexpr int kSourceStubHeight = 52;
// A line or page step goes 10 positions further than the slider's own step.
constexpr int kExtraStep = 10;
constexpr int kTonePage = 40;  // a fifth of the range
constexpr int kColorPage = 10;

// Qt filter syntax: each entry is a label followed by its patterns in parentheses, and entries are
// separated by ";;".
QString filterText() {
    return QStringLiteral(
        "All (*.jpg,*.j2k,*.jp2,*.jpeg,*.tif,*.tiff,*.bmp) (*.jpg *.j2k *.jp2 *.jpeg *.tif *.tiff "
        "*.bmp);;JPEG (*.jpg,*.j2k,*.jp2,*.jpeg) (*.jpg *.j2k *.jp2 *.jpeg);;TIFF (*.tif,*.tiff) "
        "(*.tif *.tiff);;BMP (*.bmp) (*.bmp)");
}

}  // namespace

ChannelPage::ChannelPage(int index, MergeMode mode, std::string colorTablePath, QWidget* parent)
    : QWidget(parent), colorTablePath_(std::move(colorTablePath)) {
    settings_.mode = mode;
    source_ = Image::create(kSourceStubWidth, kSourceStubHeight, PixelFormat::BGR24);
    // Each hook runs a modal dialog and yields nullopt, or for chooseFile an empty string, when it
    // is cancelled.
    askNewColor = [this]() -> std::optional<NamedColor> {
        ColorAddDialog dialog(colorTablePath_, this);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return NamedColor{dialog.name(), dialog.color()};
    };
    askModifyColor = [this](const QString& name, Rgb colour, bool mayDelete,
                            bool fixed) -> std::optional<ModifiedColor> {
        ColorModifyDialog dialog(name, colour, mayDelete, fixed, colorTablePath_, this);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return ModifiedColor{dialog.name(), dialog.color(), dialog.deleteRequested()};
    };
    chooseFile = [this] {
        QFileDialog dialog(this, QString(), QString(), filterText());
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("jpg"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return QString();
        }
        return dialog.selectedFiles().front();
    };
    askOverwrite = [this](const QString& name) {
        return QMessageBox::question(
                   this, QStringLiteral("Merge Images"),
                   QStringLiteral("Color Name [%1] already exist. Overwrite?").arg(name),
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    // Order matters: widgets and connections come first, then start values under signal blockers,
    // then mode visibility, then resetTone's single process(). That process() runs while
    // initialised_ is still false, so it emits no recompose.
    buildControls();
    applyStartValues(index);
    applyMode();
    resetTone();
    // Only from here on do the merge box and process() emit recomposeRequested.
    initialised_ = true;
}

ChannelPage::~ChannelPage() {
    // Before the QObject goes: the worker may still post to it, and posted calls are dropped
    // only once it is gone.
    loader_.join();
}

// Every widget is created with this page as parent, so Qt owns and deletes it.
void ChannelPage::buildControls() {
    preview_ = new MergeCanvas(this);
    preview_->setFixedSize(240, 180);
    fileEdit_ = new QLineEdit(this);
    browseButton_ = new QPushButton(QStringLiteral("..."), this);
    mergeBox_ = new QCheckBox(QStringLiteral("Merge"), this);
    const char* planes[3] = {"R", "G", "B"};
    for (int k = 0; k < 3; ++k) {
        inputBoxes_[k] = new QCheckBox(QString::fromLatin1(planes[k]), this);
    }
    const char* components[4] = {"R", "G", "B", "Y"};
    for (int k = 0; k < 4; ++k) {
        componentRadios_[k] = new QRadioButton(QString::fromLatin1(components[k]), this);
    }
    setColorLabel_ = new QLabel(QStringLiteral("Set Color"), this);
    colorList_ = new QComboBox(this);
    colorButton_ = new QPushButton(this);
    colorButton_->setFixedSize(32, 22);
    colorSlider_ = new QSlider(Qt::Horizontal, this);
    colorSlider_->setRange(0, kMaxColorPosition);
    // With kExtraStep a line step moves 11 positions and a page step moves 20 on the colour slider
    // and 50 on the tone sliders.
    colorSlider_->setSingleStep(1 + kExtraStep);
    colorSlider_->setPageStep(kColorPage + kExtraStep);
    // With tracking off, valueChanged fires only on release, so a drag updates the text through
    // sliderMoved and reprocesses just once.
    colorSlider_->setTracking(false);
    colorLegend_ = new ColorLabel(ColorLabel::Kind::HueStripWhiteStart, this);
    colorLegend_->setFixedHeight(8);
    colorText_ = new QLabel(this);
    const char* toneNames[3] = {"Brightness", "Contrast", "Gamma"};
    auto* grid = new QGridLayout(this);
    grid->addWidget(preview_, 0, 0, 1, 4, Qt::AlignHCenter);
    grid->addWidget(fileEdit_, 1, 0, 1, 3);
    grid->addWidget(browseButton_, 1, 3);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(mergeBox_);
    for (QCheckBox* box : inputBoxes_) {
        boxes->addWidget(box);
    }
    for (QRadioButton* radio : componentRadios_) {
        boxes->addWidget(radio);
    }
    boxes->addStretch();
    grid->addLayout(boxes, 2, 0, 1, 4);
    grid->addWidget(setColorLabel_, 3, 0);
    grid->addWidget(colorList_, 3, 1, 1, 2);
    grid->addWidget(colorButton_, 3, 3);
    grid->addWidget(colorLegend_, 4, 0, 1, 3);
    grid->addWidget(colorText_, 4, 3, 2, 1);
    grid->addWidget(colorSlider_, 5, 0, 1, 3);
    for (int k = 0; k < 3; ++k) {
        sliders_[k] = new QSlider(Qt::Horizontal, this);
        sliders_[k]->setRange(kToneMin, kToneMax);
        sliders_[k]->setSingleStep(1 + kExtraStep);
        sliders_[k]->setPageStep(kTonePage + kExtraStep);
        sliders_[k]->setTracking(false);
        sliderTexts_[k] = new QLabel(this);
        sliderTexts_[k]->setMinimumWidth(32);
        grid->addWidget(new QLabel(QString::fromLatin1(toneNames[k]), this), 6 + k, 0);
        grid->addWidget(sliders_[k], 6 + k, 1, 1, 2);
        grid->addWidget(sliderTexts_[k], 6 + k, 3);
    }
    resetButton_ = new QPushButton(QStringLiteral("Reset"), this);
    bestFitButton_ = new QPushButton(QStringLiteral("Best Fit"), this);
    clearButton_ = new QPushButton(QStringLiteral("Clear"), this);
    auto* tone = new QHBoxLayout;
    tone->addWidget(resetButton_);
    tone->addWidget(bestFitButton_);
    tone->addWidget(clearButton_);
    grid->addLayout(tone, 9, 0, 1, 4);
    const QStyle::StandardPixmap icons[5] = {QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight,
                                             QStyle::SP_ArrowUp, QStyle::SP_ArrowDown,
                                             QStyle::SP_BrowserReload};
    const char* tips[5] = {"Left", "Right", "Up", "Down", "Reset"};
    auto* shifts = new QHBoxLayout;
    for (int k = 0; k < 5; ++k) {
        // k is cast to Shift, so the order of the icons and tips must follow the Shift values
        // handled in moveShift.
        shiftButtons_[k] = new QPushButton(style()->standardIcon(icons[k]), QString(), this);
        shiftButtons_[k]->setToolTip(QString::fromLatin1(tips[k]));
        shifts->addWidget(shiftButtons_[k]);
        connect(shiftButtons_[k], &QPushButton::clicked, this,
                [this, k] { moveShift(static_cast<Shift>(k)); });
    }
    shiftText_ = new QLabel(this);
    shifts->addWidget(shiftText_);
    shifts->addStretch();
    grid->addLayout(shifts, 10, 0, 1, 4);
    grid->setRowStretch(11, 1);
    // With auto-default off, pressing Enter in the file field does not click one of these buttons.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
    }

    connect(browseButton_, &QPushButton::clicked, this, [this] {
        const QString path = chooseFile();
        if (!path.isEmpty()) {
            loadFile(path);
        }
    });
    // The merge box changes only whether the channel takes part, not the channel itself, so it
    // requests a recompose without reprocessing.
    connect(mergeBox_, &QCheckBox::toggled, this, [this] {
        if (initialised_) {
            emit recomposeRequested();
        }
    });
    for (int k = 0; k < 3; ++k) {
        connect(inputBoxes_[k], &QCheckBox::toggled, this, [this, k](bool on) {
            (k == 0   ? settings_.inputRed
             : k == 1 ? settings_.inputGreen
                      : settings_.inputBlue) = on;
            process();
        });
    }
    for (int k = 0; k < 4; ++k) {
        // toggled also fires for the radio button that is switched off; only the one switched on
        // updates the component.
        connect(componentRadios_[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on) {
                settings_.component = static_cast<SourceComponent>(k);
                process();
            }
        });
    }
    // activated fires only on a user choice, so setCurrentIndex calls made in code do not come
    // back here.
    connect(colorList_, &QComboBox::activated, this, &ChannelPage::chooseColorEntry);
    connect(colorButton_, &QPushButton::clicked, this, &ChannelPage::modifyColorEntry);
    connect(colorSlider_, &QSlider::sliderMoved, this, &ChannelPage::showColor);
    connect(colorSlider_, &QSlider::valueChanged, this, [this](int value) {
        settings_.colorPosition = value;
        showColor(value);
        process();
    });
    for (int k = 0; k < 3; ++k) {
        const auto which = static_cast<Slider>(k);
        connect(sliders_[k], &QSlider::sliderMoved, this,
                [this, which](int value) { updateSliderText(which, value); });
        connect(sliders_[k], &QSlider::valueChanged, this, [this, which](int value) {
            // Indexed by Slider; the brightness, contrast, gamma order matches sliders_ and the
            // labels.
            int* field[3] = {&settings_.brightness, &settings_.contrast, &settings_.gamma};
            *field[which] = value;
            updateSliderText(which, value);
            process();
        });
    }
    connect(resetButton_, &QPushButton::clicked, this, &ChannelPage::resetTone);
    connect(bestFitButton_, &QPushButton::clicked, this, [this] { bestFit(); });
    connect(clearButton_, &QPushButton::clicked, this, &ChannelPage::clear);
}

// Each entry's data is its colour slider position. "New" is appended last with data -1;
// newEntryIndex() and applySelectedColor() rely on that.
void ChannelPage::fillColorList() {
    colorList_->clear();
    for (const PresetColor& preset : kPresetColors) {
        colorList_->addItem(QString::fromLatin1(preset.name), positionOfColor(preset.colour));
    }
    colorList_->addItem(QStringLiteral("New"), -1);
}

void ChannelPage::applyStartValues(int index) {
    // The blockers keep start values from triggering process() once per control; the constructor
    // processes once afterwards through resetTone.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(inputBoxes_[0]),      QSignalBlocker(inputBoxes_[1]),
        QSignalBlocker(inputBoxes_[2]),      QSignalBlocker(componentRadios_[0]),
        QSignalBlocker(componentRadios_[1]), QSignalBlocker(componentRadios_[2]),
        QSignalBlocker(componentRadios_[3]),
    };
    for (QCheckBox* box : inputBoxes_) {
        box->setChecked(true);
    }
    // An index outside 0..3 falls back to 0; the same index picks both the component radio button
    // and the list entry, so 2 selects B and the third preset.
    const int start = index >= 0 && index < 4 ? index : 0;
    componentRadios_[start]->setChecked(true);
    settings_.component = static_cast<SourceComponent>(start);
    fillColorList();
    colorList_->setCurrentIndex(start);
    updateShiftText();
}

void ChannelPage::applyMode() {
    // MergeChannel shows the colour controls and component radio buttons; any other mode shows the
    // R, G and B input boxes instead.
    const bool tint = settings_.mode == MergeMode::MergeChannel;
    for (QWidget* w : std::initializer_list<QWidget*>{setColorLabel_, colorList_, colorButton_,
                                                      colorSlider_, colorLegend_, colorText_}) {
        w->setVisible(tint);
    }
    for (QRadioButton* radio : componentRadios_) {
        radio->setVisible(tint);
    }
    for (QCheckBox* box : inputBoxes_) {
        box->setVisible(!tint);
    }
}

void ChannelPage::setMode(MergeMode mode) {
    settings_.mode = mode;
    applyMode();
    process();
}

void ChannelPage::process(bool recompose) {
    // Null source: neither channel_ nor the preview is touched and no signal is sent.
    if (source_.isNull()) {
        return;
    }
    processChannel(source_, settings_, channel_);
    preview_->setImage(channel_);
    if (initialised_ && recompose) {
        emit recomposeRequested();
    }
}

Rgb ChannelPage::currentColor() const {
    return colorOfPosition(settings_.colorPosition);
}

std::string ChannelPage::dyeName() const {
    // Stacking names the kept planes, such as "RG", or "None" when no plane is kept.
    if (settings_.mode == MergeMode::StackRgb) {
        std::string kept;
        kept += settings_.inputRed ? "R" : "";
        kept += settings_.inputGreen ? "G" : "";
        kept += settings_.inputBlue ? "B" : "";
        return kept.empty() ? std::string("None") : kept;
    }
    // The entry's name is used only while the slider still sits at that entry's position; once the
    // slider is moved the colour text is used instead.
    if (colorList_->currentData().toInt() == settings_.colorPosition) {
        return colorList_->currentText().toStdString();
    }
    return lumo::colorText(currentColor());
}

// Used live while a drag is in progress, so it changes only the text and the button swatch, never
// the settings.
void ChannelPage::showColor(int position) {
    const Rgb colour = colorOfPosition(position);
    colorText_->setText(QString::fromStdString(lumo::colorText(colour)));
    colorButton_->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                                    .arg(colour.red)
                                    .arg(colour.green)
                                    .arg(colour.blue));
}

void ChannelPage::applySelectedColor() {
    const int position = colorList_->currentData().toInt();
    // The "New" entry carries -1, so nothing changes.
    if (position < 0) {
        return;
    }
    // Blocked so that valueChanged does not process; each caller processes once itself.
    const QSignalBlocker blocker(colorSlider_);
    colorSlider_->setValue(position);
    settings_.colorPosition = position;
    showColor(position);
}

int ChannelPage::newEntryIndex() const {
    return colorList_->count() - 1;
}

void ChannelPage::chooseColorEntry(int index) {
    if (index == newEntryIndex()) {
        const std::optional<NamedColor> added = askNewColor();
        int selected = 0;
        // A cancelled dialog or an empty name leaves `selected` at 0, the first preset.
        if (added && !added->name.isEmpty()) {
            const int existing = colorList_->findText(added->name, Qt::MatchExactly);
            const int position = positionOfColor(added->colour);
            // Only entries before "New" count as a match, so a name equal to "New" is added as a
            // new entry. Declining the overwrite also falls back to entry 0.
            if (existing >= 0 && existing < newEntryIndex()) {
                if (askOverwrite(added->name)) {
                    colorList_->removeItem(existing);
                    colorList_->insertItem(existing, added->name, position);
                    selected = existing;
                }
            } else {
                // Inserting at the current position of "New" pushes "New" down, so it stays last.
                selected = newEntryIndex();
                colorList_->insertItem(selected, added->name, position);
            }
        }
        colorList_->setCurrentIndex(selected);
    } else if (index >= 0 && index < colorList_->count()) {
        colorList_->setCurrentIndex(index);
    }
    applySelectedColor();
    process();
}

void ChannelPage::modifyColorEntry() {
    const int index = colorList_->currentIndex();
    // No selection or the "New" entry: there is nothing to modify.
    if (index < 0 || index >= newEntryIndex()) {
        return;
    }
    const std::optional<ModifiedColor> result =
        askModifyColor(colorList_->itemText(index), currentColor(), index >= kPresetColorCount,
                       index < kPresetColorCount);
    if (!result) {
        return;
    }
    if (result->deleted && index >= kPresetColorCount) {
        colorList_->removeItem(index);
        // Since index is at least kPresetColorCount, the entry before it is still a valid entry.
        colorList_->setCurrentIndex(index - 1);
    } else {
        colorList_->setItemText(index, result->name);
        colorList_->setItemData(index, positionOfColor(result->colour));
        colorList_->setCurrentIndex(index);
    }
    applySelectedColor();
    process();
}

void ChannelPage::updateSliderText(Slider which, int value) {
    // Gamma shows gammaOf as "%3.1f", so position 50 reads 3.0; brightness and contrast show the
    // raw position.
    sliderTexts_[which]->setText(which == kGamma ? QString::fromStdString(gammaText(value))
                                                 : QString::number(value));
}

void ChannelPage::updateShiftText() {
    shiftText_->setText(QStringLiteral("X:%1, Y:%2").arg(settings_.dx).arg(settings_.dy));
}

void ChannelPage::resetTone() {
    // Also puts the colour slider back on the selected list entry's position.
    applySelectedColor();
    for (int k = 0; k < 3; ++k) {
        const QSignalBlocker blocker(sliders_[k]);
        sliders_[k]->setValue(0);
        updateSliderText(static_cast<Slider>(k), 0);
    }
    settings_.brightness = settings_.contrast = settings_.gamma = 0;
    process();
}

void ChannelPage::bestFit(bool recompose) {
    // A source without a file name (the start stub or a cleared page) gets no fit; an all-zero
    // source would give none anyway.
    if (source_.isNull() || fileEdit_->text().isEmpty()) {
        return;
    }
    const std::optional<ToneFit> fit = lumo::bestFit(source_);
    if (!fit) {
        return;
    }
    // Paired with sliders_[0] (brightness) and sliders_[1] (contrast); gamma is left as it is.
    const int values[2] = {fit->brightness, fit->contrast};
    for (int k = 0; k < 2; ++k) {
        const QSignalBlocker blocker(sliders_[k]);
        sliders_[k]->setValue(values[k]);
        updateSliderText(static_cast<Slider>(k), values[k]);
    }
    settings_.brightness = fit->brightness;
    settings_.contrast = fit->contrast;
    process(recompose);
}

bool ChannelPage::holdsFile() const {
    return !fileEdit_->text().isEmpty();
}

void ChannelPage::clear() {
    // A read still in flight carries the old ticket, so finishLoad receives an empty path and
    // drops it.
    ++loadTicket_;
    record_ = {};
    fileEdit_->clear();
    {
        const QSignalBlocker blocker(mergeBox_);
        mergeBox_->setChecked(false);
    }
    if (!source_.isNull()) {
        // source_ keeps its size, but its bytes become zero.
        std::memset(source_.bits(), 0, source_.byteSize());
    }
    settings_.dx = settings_.dy = 0;
    updateShiftText();
    // resetTone ends with process(), which emits recomposeRequested because the merge box was
    // changed under a blocker.
    resetTone();
}

void ChannelPage::moveShift(Shift which) {
    switch (which) {
        case kLeft:
            --settings_.dx;
            break;
        case kRight:
            ++settings_.dx;
            break;
        case kUp:
            // Up raises dy and Down lowers it.
            ++settings_.dy;
            break;
        case kDown:
            --settings_.dy;
            break;
        case kShiftReset:
            settings_.dx = settings_.dy = 0;
            break;
    }
    updateShiftText();
    // A shift leaves channel_ unchanged; only the composite uses dx and dy, so no reprocess.
    emit recomposeRequested();
}

bool ChannelPage::takesPart() const {
    // Needs both the merge box checked and a processed channel.
    return mergeBox_->isChecked() && !channel_.isNull();
}

bool ChannelPage::loadFile(const QString& path, bool quiet) {
    // Refuses only an empty path or a load already running; a read that fails later still returns
    // true here and is reported through loadFailed and loadFinished.
    if (path.isEmpty() || loading_) {
        return false;
    }
    loading_ = true;
    browseButton_->setEnabled(false);
    emit loadStarted();
    // Captured now, so that a clear() made before the result arrives can be recognised.
    const unsigned ticket = loadTicket_;
    const bool started =
        loader_.start(path.toStdString(), [this, path, quiet, ticket](MergeSource loaded) {
            // done runs on the worker; the result is moved into a shared_ptr that the call posted
            // to the UI thread captures.
            auto result = std::make_shared<MergeSource>(std::move(loaded));
            postToUi(this, [this, path, quiet, ticket, result] {
                // By now done has run, so this join only reaps the worker; it must come before
                // finishLoad re-enables browsing, since the next start needs the thread free.
                loader_.join();
                finishLoad(ticket == loadTicket_ ? path : QString(), quiet, std::move(*result));
            });
        });
    if (!started) {
        // No thread to be had: read here rather than not at all.
        finishLoad(path, quiet, loadMergeSource(path.toStdString()));
    }
    return true;
}

bool ChannelPage::loadPicture(const QString& name, const Image& picture,
                              const PictureRecord& record) {
    // Refused while a file read runs, so a late read cannot overwrite the picture handed in; this
    // path emits no loadStarted, but takeSource emits loadFinished(true).
    if (loading_) {
        return false;
    }
    MergeSource source = mergeSourceOf(picture);
    if (!source.ok()) {
        return false;
    }
    takeSource(name, std::move(source.image), record);
    return true;
}

// An empty path: the channel was cleared meanwhile and the picture is dropped.
void ChannelPage::finishLoad(const QString& path, bool quiet, MergeSource loaded) {
    // Reset on every outcome, including a dropped or failed read.
    loading_ = false;
    browseButton_->setEnabled(true);
    if (path.isEmpty()) {
        emit loadFinished(false);
        return;
    }
    if (!loaded.ok()) {
        if (!quiet) {
            emit loadFailed(QString::fromStdString(loaded.error));
        }
        emit loadFinished(false);
        return;
    }
    takeSource(path, std::move(loaded.image), std::move(loaded.record));
}

void ChannelPage::takeSource(const QString& path, Image image, PictureRecord record) {
    source_ = std::move(image);
    record_ = std::move(record);
    {
        // Checked under a blocker so the toggle does not emit recomposeRequested by itself.
        const QSignalBlocker blocker(mergeBox_);
        mergeBox_->setChecked(true);
    }
    fileEdit_->setText(path);
    // process(false) emits no recompose, so loadFinished(true) is the only signal sent for a
    // successful load.
    process(false);
    emit loadFinished(true);
}

}  // namespace lumo
