#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "imaging/hls_color.h"
#include "imaging/image.h"
#include "merge/channel_settings.h"
#include "merge/source_loader.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace lumo {

class ColorLabel;
class MergeCanvas;

// One channel of the merge dialog: its source picture, the colour step (Stack RGB planes or a
// Merge Channel tint), brightness, contrast, gamma and shift, and the channel picture made from
// them. Every change processes the channel and asks the dialog to recompose.
class ChannelPage : public QWidget {
    Q_OBJECT

public:
    enum Slider { kBrightness, kContrast, kGamma };
    enum Shift { kLeft, kRight, kUp, kDown, kShiftReset };

    // index picks the start values: 0 R/Red, 1 G/Green, 2 B/Blue, 3 Y/White, later R/Red.
    ChannelPage(int index, MergeMode mode, std::string colorTablePath, QWidget* parent = nullptr);
    // Waits for a read still running.
    ~ChannelPage() override;

    // Starts reading a picture into the channel on a worker; loadFinished tells the end (after
    // loadFailed with the reason, unless `quiet`). False, and nothing started, for an empty
    // path or while the channel is still reading one.
    bool loadFile(const QString& path, bool quiet = false);
    // Takes a picture in memory as the source, shown under `name`; false while a file loads.
    bool loadPicture(const QString& name, const Image& picture, const PictureRecord& record);
    bool isLoading() const { return loading_; }
    void setMode(MergeMode mode);
    // Best Fit: contrast and brightness that stretch the source. Recomposes unless told not to.
    void bestFit(bool recompose = true);
    // Reset: the selected colour again, tone sliders to 0.
    void resetTone();
    void clear();
    void moveShift(Shift which);

    // Ticked for the merge and holding a channel picture.
    bool takesPart() const;
    const Image& channelImage() const { return channel_; }
    const Image& sourceImage() const { return source_; }
    // The record of the file loaded into the channel; empty when it holds none.
    const PictureRecord& sourceRecord() const { return record_; }
    bool holdsFile() const;
    const ChannelSettings& settings() const { return settings_; }
    Rgb currentColor() const;
    // The name the channel's plane is saved under: the colour list's entry while the colour is
    // the listed one (the dye), else the colour's text; in Stack RGB mode the kept planes.
    std::string dyeName() const;

    // Parts, for the dialog and tests.
    QLineEdit* fileEdit() const { return fileEdit_; }
    QCheckBox* mergeBox() const { return mergeBox_; }
    QCheckBox* inputBox(int component) const { return inputBoxes_[component]; }
    QRadioButton* componentRadio(SourceComponent c) const {
        return componentRadios_[static_cast<int>(c)];
    }
    QComboBox* colorList() const { return colorList_; }
    QSlider* colorSlider() const { return colorSlider_; }
    QLabel* colorText() const { return colorText_; }
    QPushButton* colorButton() const { return colorButton_; }
    QSlider* slider(Slider which) const { return sliders_[which]; }
    QLabel* sliderText(Slider which) const { return sliderTexts_[which]; }
    QLabel* shiftText() const { return shiftText_; }
    QPushButton* shiftButton(Shift which) const { return shiftButtons_[which]; }
    QPushButton* bestFitButton() const { return bestFitButton_; }
    QPushButton* resetButton() const { return resetButton_; }
    QPushButton* clearButton() const { return clearButton_; }
    MergeCanvas* preview() const { return preview_; }

    // The colour list's "New" and the colour button (replaceable in tests; the defaults show
    // the add and modify dialogs).
    struct NamedColor {
        QString name;
        Rgb colour;
    };
    struct ModifiedColor {
        QString name;
        Rgb colour;
        bool deleted = false;
    };
    std::function<std::optional<NamedColor>()> askNewColor;
    std::function<std::optional<ModifiedColor>(const QString& name, Rgb colour, bool mayDelete,
                                               bool fixed)>
        askModifyColor;
    // "...": the file to read; empty after Cancel.
    std::function<QString()> chooseFile;
    // Overwrite an existing colour name?
    std::function<bool(const QString& name)> askOverwrite;

    // The colour list's entry `index` chosen by the user (the last is "New").
    void chooseColorEntry(int index);
    // The colour button.
    void modifyColorEntry();

signals:
    void recomposeRequested();
    void loadStarted();
    void loadFailed(const QString& message);
    // The picture is in the channel (processed, not yet recomposed) or the read failed.
    void loadFinished(bool loaded);

private:
    void buildControls();
    void fillColorList();
    void applyStartValues(int index);
    void applyMode();
    // Processes the channel; asks for a recomposition once initialised.
    void process(bool recompose = true);
    void finishLoad(const QString& path, bool quiet, MergeSource loaded);
    void takeSource(const QString& path, Image image, PictureRecord record);
    void applySelectedColor();
    void showColor(int position);
    void updateSliderText(Slider which, int value);
    void updateShiftText();
    int newEntryIndex() const;

    std::string colorTablePath_;
    ChannelSettings settings_;
    Image source_;
    PictureRecord record_;
    Image channel_;
    bool initialised_ = false;
    bool loading_ = false;
    // Raised by Clear: a read started before it lands nowhere.
    unsigned loadTicket_ = 0;
    SourceLoader loader_;

    MergeCanvas* preview_ = nullptr;
    QLineEdit* fileEdit_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QCheckBox* mergeBox_ = nullptr;
    QCheckBox* inputBoxes_[3] = {};
    QRadioButton* componentRadios_[4] = {};
    QLabel* setColorLabel_ = nullptr;
    QComboBox* colorList_ = nullptr;
    QPushButton* colorButton_ = nullptr;
    QSlider* colorSlider_ = nullptr;
    ColorLabel* colorLegend_ = nullptr;
    QLabel* colorText_ = nullptr;
    QSlider* sliders_[3] = {};
    QLabel* sliderTexts_[3] = {};
    QLabel* shiftText_ = nullptr;
    QPushButton* shiftButtons_[5] = {};
    QPushButton* resetButton_ = nullptr;
    QPushButton* bestFitButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
};

}  // namespace lumo
