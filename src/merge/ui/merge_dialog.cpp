/*
 * Merge dialog: a tab per channel page, a composite preview, a picture strip and save buttons.
 * Pages report changes through recomposeRequested, and recompose stacks every page that takes
 * part, with its shift, into the composite shown on the left. Saving the composite goes through
 * the context's save service with a callback; while it runs, saving_ disables the dialog and
 * defers recompositions. Save Channels builds a channel stack on the UI thread and writes it on
 * one worker thread, joined when the worker reports back or on destruction.
 */
#include "merge/ui/merge_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "merge/channel_stack.h"
#include "merge/composite.h"
#include "merge/merge_save_service.h"
#include "merge/ui/channel_page.h"
#include "merge/ui/merge_canvas.h"
#include "merge/ui/merge_strip.h"

namespace lumo {

MergeDialog::MergeDialog(MergeDialogContext context, MergeDialogMemory& memory, QWidget* parent)
    : QDialog(parent), context_(std::move(context)), memory_(memory) {
    setWindowTitle(QStringLiteral("Merge Images"));
    // The remembered count may be out of range, so it is clamped before the spin box and the page
    // loop use it.
    memory_.channelCount = std::clamp(memory_.channelCount, kMinChannels, kMaxChannels);
    // The composite starts as a preview-sized picture, so the view and Save have one before any
    // channel loads.
    composite_ = Image::create(kCompositeWidth, kCompositeHeight, PixelFormat::BGR24);
    showMessage = [this](const QString& text) {
        QMessageBox::warning(this, QStringLiteral("Merge Images"), text);
    };
    askSave = [this] {
        return QMessageBox::question(this, QStringLiteral("Merge Images"),
                                     QStringLiteral("Merged image has not been saved. Save?"),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };

    compositeView_ = new MergeCanvas(this);
    compositeView_->setFixedSize(kCompositeWidth, kCompositeHeight);
    strip_ = new MergeStrip(context_.thumbnails, this);
    strip_->setFixedSize(kCompositeWidth, 100);
    tabs_ = new QTabWidget(this);
    countBox_ = new QSpinBox(this);
    countBox_->setRange(kMinChannels, kMaxChannels);
    countBox_->setKeyboardTracking(false);  // a typed number counts on Enter or leaving the box
    countBox_->setValue(memory_.channelCount);
    modeRadios_[0] = new QRadioButton(QStringLiteral("Stack RGB"), this);
    modeRadios_[1] = new QRadioButton(QStringLiteral("Merge Channel"), this);
    modeRadio(memory_.mode)->setChecked(true);
    bestFitAllButton_ = new QPushButton(QStringLiteral("Best Fit\nAll Images"), this);
    saveButton_ = new QPushButton(QStringLiteral("Save"), this);
    saveAsButton_ = new QPushButton(QStringLiteral("Save As"), this);
    saveChannelsButton_ = new QPushButton(QStringLiteral("Save Channels..."), this);
    saveChannelsButton_->setToolTip(
        QStringLiteral("Save each ticked channel as a plane of one multichannel TIFF"));
    chooseChannelsFile = [this] {
        const QString folder = QFileInfo(QString::fromStdString(context_.loadPath)).path();
        const QString ome = QStringLiteral("OME-TIFF (*.ome.tif)");
        QString filter;
        QString path = QFileDialog::getSaveFileName(
            this, QStringLiteral("Save Channels"), folder,
            QStringLiteral("Multichannel TIFF (*.tif *.tiff);;") + ome, &filter);
        // A name typed without its type takes the one of the filter chosen.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty() && filter == ome) {
            path += QStringLiteral(".ome.tif");
        }
        return path;
    };
    closeButton_ = new QPushButton(QStringLiteral("Close"), this);

    auto* left = new QVBoxLayout;
    left->addWidget(compositeView_);
    left->addWidget(strip_);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Channels"), this));
    top->addWidget(countBox_);
    top->addWidget(modeRadios_[0]);
    top->addWidget(modeRadios_[1]);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
         {bestFitAllButton_, saveButton_, saveAsButton_, saveChannelsButton_, closeButton_}) {
        buttons->addWidget(b);
    }
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(tabs_, 1);
    right->addLayout(buttons);
    auto* all = new QHBoxLayout(this);
    all->setContentsMargins(4, 4, 4, 4);
    all->addLayout(left);
    all->addLayout(right, 1);

    // Pages made here get their own index as start values, since opened_ is still false.
    for (int i = 0; i < memory_.channelCount; ++i) {
        addPage();
    }
    tabs_->setCurrentIndex(0);
    // Autodefault is turned off on every push button, the pages' included, so Enter presses none
    // of them.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
    }
    compositeView_->setImage(composite_);

    // Connected after the spin box got its start value, so that value does not run
    // setChannelCount.
    connect(countBox_, &QSpinBox::valueChanged, this, &MergeDialog::setChannelCount);
    connect(modeRadios_[0], &QRadioButton::clicked, this, [this] { setMode(MergeMode::StackRgb); });
    connect(modeRadios_[1], &QRadioButton::clicked, this,
            [this] { setMode(MergeMode::MergeChannel); });
    connect(bestFitAllButton_, &QPushButton::clicked, this, &MergeDialog::bestFitAll);
    connect(saveButton_, &QPushButton::clicked, this, &MergeDialog::save);
    connect(saveAsButton_, &QPushButton::clicked, this, &MergeDialog::saveAs);
    connect(saveChannelsButton_, &QPushButton::clicked, this, &MergeDialog::saveChannels);
    connect(closeButton_, &QPushButton::clicked, this, &MergeDialog::closeAsking);
    connect(strip_, &MergeStrip::pictureChosen, this, &MergeDialog::loadIntoCurrent);
}

MergeDialog::~MergeDialog() {
    if (channelsWriter_.joinable()) {
        channelsWriter_.join();
    }
}

QRadioButton* MergeDialog::modeRadio(MergeMode mode) const {
    return modeRadios_[mode == MergeMode::MergeChannel ? 1 : 0];
}

void MergeDialog::addPage() {
    const int index = static_cast<int>(pages_.size());
    // Pages added after the dialog opened start like the later ones (R, Red).
    auto* page = new ChannelPage(opened_ ? kMaxChannels : index, memory_.mode,
                                 context_.colorTablePath, tabs_);
    // The page's own chooser is captured before it is replaced, so it still serves when the
    // dialog's chooseFile hook is empty.
    page->chooseFile = [this, own = page->chooseFile] { return chooseFile ? chooseFile() : own(); };
    connect(page, &ChannelPage::recomposeRequested, this, &MergeDialog::recompose);
    connect(page, &ChannelPage::loadFailed, this,
            [this](const QString& text) { showMessage(text); });
    connect(page, &ChannelPage::loadStarted, this, &MergeDialog::showBusy);
    connect(page, &ChannelPage::loadFinished, this,
            [this, page](bool loaded) { pageLoaded(page, loaded); });
    pages_.push_back(page);
    tabs_->addTab(page, QStringLiteral("CH%1").arg(index + 1));
}

void MergeDialog::setChannelCount(int count) {
    count = std::clamp(count, kMinChannels, kMaxChannels);
    memory_.channelCount = count;
    // When the box shows another value, setValue re-enters here with the same count. The inner
    // call then adds or removes the pages, and the outer loops find nothing left to do.
    if (countBox_->value() != count) {
        countBox_->setValue(count);
    }
    while (channelCount() < count) {
        addPage();
    }
    bool removedPart = false;
    // Pages are removed from the end, so the remaining tab titles CH1 to CHn stay in order.
    while (channelCount() > count) {
        ChannelPage* last = pages_.back();
        // Only removing a page that took part changes the composite; removing unticked or empty
        // pages needs no recomposition.
        removedPart = removedPart || last->takesPart();
        pages_.pop_back();
        tabs_->removeTab(tabs_->indexOf(last));
        // Cleared before the delete, so initialLoad_ never points at a deleted page.
        if (last == initialLoad_) {
            initialLoad_ = nullptr;
        }
        delete last;  // a read still running is waited for and its picture dropped
    }
    // The deleted page may have been the only one reading, so the cursor is worked out again.
    showBusy();
    if (removedPart) {
        recompose();  // the composite holds no channel that no page shows
    }
}

void MergeDialog::setMode(MergeMode mode) {
    memory_.mode = mode;
    modeRadio(mode)->setChecked(true);
    // Each page's setMode may ask for a recomposition. Holding them gives one recomposition after
    // all pages have switched, not one per page.
    holdRecompose_ = true;
    for (ChannelPage* page : pages_) {
        page->setMode(mode);
    }
    holdRecompose_ = false;
    recompose();
}

void MergeDialog::bestFitAll() {
    // bestFit(false) keeps each page from asking; a single recompose follows the loop.
    for (ChannelPage* page : pages_) {
        page->bestFit(false);
    }
    recompose();
}

void MergeDialog::recompose() {
    if (holdRecompose_) {
        return;
    }
    if (saving_) {
        recomposeAfterSave_ = true;  // a picture that finished loading meanwhile
        return;
    }
    // Any recomposition marks the composite unsaved; pageLoaded restores the flag after the
    // initial load.
    unsaved_ = true;
    std::vector<CompositeLayer> layers;
    for (const ChannelPage* page : pages_) {
        if (page->takesPart()) {
            layers.push_back({&page->channelImage(), page->settings().dx, page->settings().dy});
        }
    }
    // When the recomposition fails, the composite is reset to a preview-sized picture before the
    // message is shown.
    if (!lumo::recompose(layers, composite_).ok) {
        composite_ = Image::create(kCompositeWidth, kCompositeHeight, PixelFormat::BGR24);
        showMessage(
            QStringLiteral("The merged picture would be too large: untick a channel or "
                           "load smaller pictures."));
    }
    compositeView_->setImage(composite_);
}

bool MergeDialog::loadIntoCurrent(const QString& path) {
    const int index = tabs_->currentIndex();
    // With no current tab the index is -1; the check also covers any index past the pages.
    if (index < 0 || index >= channelCount()) {
        return false;
    }
    return pages_[static_cast<std::size_t>(index)]->loadFile(path);
}

void MergeDialog::pageLoaded(ChannelPage* page, bool loaded) {
    showBusy();
    // initialLoad_ is cleared on success and failure alike, so only the first finish of that page
    // counts as the initial load.
    const bool initial = page == initialLoad_;
    if (initial) {
        initialLoad_ = nullptr;
    }
    if (!loaded) {
        return;
    }
    // The dialog's own picture counts as saved; a change the user made meanwhile does not.
    const bool unsaved = unsaved_;
    recompose();
    if (initial) {
        unsaved_ = unsaved;
    }
}

// Busy cursor while any page is reading.
void MergeDialog::showBusy() {
    const bool loading = std::any_of(pages_.begin(), pages_.end(),
                                     [](const ChannelPage* page) { return page->isLoading(); });
    if (loading) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

void MergeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show fills the strip and loads the initial picture; later shows do nothing
    // more.
    if (opened_) {
        return;
    }
    opened_ = true;
    strip_->fill(memory_.stripFirst);
    // The strip may adjust the remembered first entry, so the position it actually shows is stored
    // back.
    memory_.stripFirst = strip_->first();
    // A picture in memory wins over the path; the path alone is read from file, quietly.
    if (!context_.firstPicture.isNull() && !pages_.empty()) {
        initialLoad_ = pages_.front();
        // A refused load starts nothing, so no loadFinished would ever clear initialLoad_; it is
        // cleared here instead.
        if (!initialLoad_->loadPicture(QString::fromStdString(context_.loadPath),
                                       context_.firstPicture, context_.firstRecord)) {
            initialLoad_ = nullptr;
        }
    } else if (!context_.loadPath.empty() && !pages_.empty()) {
        // The current picture may be none the decoders read (a live frame never saved): the
        // dialog then opens without it and without a message.
        initialLoad_ = pages_.front();
        if (!initialLoad_->loadFile(QString::fromStdString(context_.loadPath), true)) {
            initialLoad_ = nullptr;
        }
    }
    // Opening starts with no save name and counts as saved, so closing at once asks nothing.
    name_.clear();
    unsaved_ = false;
}

void MergeDialog::save() {
    if (saving_ || context_.save == nullptr) {
        return;
    }
    // Without a name from Save As or an earlier save, the service proposes one; an empty answer
    // cancels the save.
    if (name_.empty()) {
        name_ = context_.save->NextSaveName();
        if (name_.empty()) {
            return;
        }
    }
    saving_ = true;
    // The dialog stays disabled until saveFinished; loads that finish meanwhile still reach
    // recompose, which defers them.
    setEnabled(false);
    // The program keeps the picture it saved as its current one: it gets its own copy, so
    // the next recomposition cannot write into it.
    const Image copy = composite_.clone();
    // The composite carries the record of the first channel holding a file.
    PictureRecord record;
    // Pages are searched in tab order. When no page holds a file, the record stays
    // default-constructed apart from the two fields set below.
    for (const ChannelPage* page : pages_) {
        if (page->holdsFile()) {
            record = page->sourceRecord();
            break;
        }
    }
    record.origin = PictureOrigin::Merged;
    record.sourceFile = name_;
    // The callback may run after the dialog is gone; the QPointer then turns it into a no-op.
    QPointer<MergeDialog> self(this);
    context_.save->SaveComposite(copy, name_, record, [self](bool saved) {
        if (self) {
            self->saveFinished(saved);
        }
    });
}

void MergeDialog::saveFinished(bool saved) {
    saving_ = false;
    setEnabled(true);
    // After every save, even a failed one, the strip jumps to its newest entry and its first
    // position is remembered.
    strip_->showNewest();
    memory_.stripFirst = strip_->first();
    if (saved) {
        unsaved_ = false;
    }
    // A recomposition deferred during the save runs now, after unsaved_ was cleared, so it marks
    // the composite unsaved again.
    if (recomposeAfterSave_) {
        recomposeAfterSave_ = false;
        recompose();
    }
    if (closeAfterSave_) {
        closeAfterSave_ = false;
        // A failed save started by Close leaves the dialog open.
        if (saved) {
            accept();
        }
    }
}

void MergeDialog::saveAs() {
    if (saving_ || context_.save == nullptr) {
        return;
    }
    const std::string chosen = context_.save->ChooseSaveName(name_);
    if (chosen.empty()) {
        return;
    }
    name_ = chosen;
    save();
}

void MergeDialog::saveChannels() {
    // Only one channel write runs at a time. The button is disabled too, but this check also stops
    // direct calls.
    if (channelsWriter_.joinable()) {
        return;
    }
    QString path = chooseChannelsFile();
    if (path.isEmpty()) {
        return;
    }
    // A name typed with no type gets .tif; with the default chooser, the OME filter has already
    // added its own type.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".tif");
    }
    std::vector<StackChannel> channels;
    for (const ChannelPage* page : pages_) {
        if (page->takesPart()) {
            channels.push_back(
                {&page->sourceImage(), page->settings(), page->dyeName(), page->sourceRecord()});
        }
    }
    // The planes are made here, from the pages as they are now; the worker only encodes and
    // writes what no page can change meanwhile.
    auto stack = std::make_shared<ChannelStack>(makeChannelStack(channels));
    if (!stack->ok()) {
        showMessage(QString::fromStdString(stack->error));
        // channelsSaved, when set, hears every outcome, including a stack that could not be built.
        if (channelsSaved) {
            channelsSaved(false);
        }
        return;
    }
    saveChannelsButton_->setEnabled(false);
    setCursor(Qt::BusyCursor);
    // The lambda keeps the stack alive through its shared pointer and holds the path as its own
    // std::string.
    channelsWriter_ = std::thread([this, stack, target = path.toStdString()] {
        const std::string error = saveChannelStack(*stack, target);
        // The result goes back through a queued call, so channelsFinished runs on the dialog's
        // thread and not on the worker.
        QMetaObject::invokeMethod(
            this, [this, error] { channelsFinished(QString::fromStdString(error)); },
            Qt::QueuedConnection);
    });
}

void MergeDialog::channelsFinished(const QString& error) {
    // By now the worker's last step, posting this call, is done, so the join waits only for the
    // thread to end. It also lets the next saveChannels start.
    if (channelsWriter_.joinable()) {
        channelsWriter_.join();
    }
    saveChannelsButton_->setEnabled(true);
    // showBusy drops the busy cursor set for the write unless a page is still reading.
    showBusy();
    if (!error.isEmpty()) {
        showMessage(error);
    }
    if (channelsSaved) {
        channelsSaved(error.isEmpty());
    }
}

void MergeDialog::closeAsking() {
    if (saving_) {
        return;
    }
    // askSave runs only when there are unsaved changes; answering No closes without saving.
    if (unsaved_ && askSave()) {
        closeAfterSave_ = true;
        save();
        if (!saving_ && closeAfterSave_) {
            closeAfterSave_ = false;  // no save started (no name could be made): stay open
        }
        return;
    }
    accept();
}

// Escape and the window's close button go through reject, which is ignored while a save runs.
void MergeDialog::reject() {
    if (!saving_) {
        QDialog::reject();
    }
}

void MergeDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        return;  // Enter does nothing here (a typed channel count is taken by its box)
    }
    QDialog::keyPressEvent(event);
}

}  // namespace lumo
