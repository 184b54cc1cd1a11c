#pragma once

// The merge dialog: up to nine pictures of one field, each a channel tinted or gated by
// colour, adjusted and shifted, summed into one colour composite that is saved like an opened
// picture.
//
// Wiring by the program (the retouch dialog's "File Merge"):
//   - keep one MergeDialogMemory for as long as the retouch dialog lives (the channel count,
//     the mode and the strip's page carry over between runs);
//   - fill a MergeDialogContext: the picture to load into the first channel (the document's
//     load path), the library's thumbnail files newest first, the colour table path
//     (colorTablePath()) and a MergeSaveService over the document, the buffer table and the
//     main frame's save operation;
//   - construct, then open() or exec(); the dialog never waits for the save itself.

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "document/picture_record.h"
#include "imaging/image.h"
#include "merge/channel_settings.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace lumo {

class ChannelPage;
class MergeCanvas;
class MergeSaveService;
class MergeStrip;

struct MergeDialogMemory {
    int channelCount = 4;
    MergeMode mode = MergeMode::StackRgb;
    int stripFirst = 0;
};

struct MergeDialogContext {
    std::string loadPath;
    // The picture on screen: it goes into the first channel, named by loadPath, instead of
    // the file (which may be older, or missing for a picture never saved).
    Image firstPicture;
    PictureRecord firstRecord;  // what is known of that picture
    std::function<std::vector<std::string>()> thumbnails;
    std::string colorTablePath;
    MergeSaveService* save = nullptr;
};

class MergeDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kCompositeWidth = 686;
    static constexpr int kCompositeHeight = 512;

    MergeDialog(MergeDialogContext context, MergeDialogMemory& memory, QWidget* parent = nullptr);
    ~MergeDialog() override;

    // The buttons' actions.
    void setChannelCount(int count);
    void setMode(MergeMode mode);
    void bestFitAll();
    void save();
    void saveAs();
    // Each taking-part channel as a plane of one multichannel file (an OME-TIFF when the name
    // chosen ends in .ome.tif), written on a worker; the composite is not affected.
    void saveChannels();
    void closeAsking();
    // Starts loading a picture into the page of the selected tab; false when that page is
    // still loading one (or the path is empty).
    bool loadIntoCurrent(const QString& path);
    // Sums the taking-part channels into the composite.
    void recompose();

    int channelCount() const { return static_cast<int>(pages_.size()); }
    ChannelPage* page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    const Image& composite() const { return composite_; }
    const std::string& compositeName() const { return name_; }
    bool isUnsaved() const { return unsaved_; }
    bool isSaving() const { return saving_; }
    bool isSavingChannels() const { return channelsWriter_.joinable(); }

    QTabWidget* tabs() const { return tabs_; }
    QSpinBox* countBox() const { return countBox_; }
    QRadioButton* modeRadio(MergeMode mode) const;
    QPushButton* bestFitAllButton() const { return bestFitAllButton_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* saveAsButton() const { return saveAsButton_; }
    QPushButton* saveChannelsButton() const { return saveChannelsButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    MergeStrip* strip() const { return strip_; }
    MergeCanvas* compositeView() const { return compositeView_; }

    // Replaceable for tests; the defaults show message boxes.
    std::function<void(const QString& text)> showMessage;
    std::function<bool()> askSave;  // "Merged image has not been saved. Save?"
    // Given to every page for its "..." button; the default is the page's file dialog.
    std::function<QString()> chooseFile;
    // "Save Channels...": the file to write; empty after Cancel. The default is a file dialog.
    std::function<QString()> chooseChannelsFile;
    // The end of a channel file's write, after any message (for tests).
    std::function<void(bool saved)> channelsSaved;

public slots:
    // Escape: closes without asking, except while a save runs.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addPage();
    void saveFinished(bool saved);
    void channelsFinished(const QString& error);
    void pageLoaded(ChannelPage* page, bool loaded);
    // The busy cursor while any page reads a picture; the dialog stays usable meanwhile.
    void showBusy();

    MergeDialogContext context_;
    MergeDialogMemory& memory_;
    Image composite_;
    std::string name_;
    bool unsaved_ = false;
    bool saving_ = false;
    bool closeAfterSave_ = false;
    bool holdRecompose_ = false;
    bool opened_ = false;
    bool recomposeAfterSave_ = false;
    ChannelPage* initialLoad_ = nullptr;  // reading the picture the dialog opened with
    std::vector<ChannelPage*> pages_;
    std::thread channelsWriter_;  // joined when it reports and when the dialog goes

    MergeCanvas* compositeView_ = nullptr;
    MergeStrip* strip_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QSpinBox* countBox_ = nullptr;
    QRadioButton* modeRadios_[2] = {};
    QPushButton* bestFitAllButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* saveAsButton_ = nullptr;
    QPushButton* saveChannelsButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace lumo
