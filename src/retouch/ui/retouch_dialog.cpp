/*
 * Runs the modal retouch dialog over a document's edit list. start_ is the picture the dialog
 * began with, committed_ is the full-size picture with the listed edits, base_ is the preview-size
 * copy of committed_, and working_ is base_ with the current page's unapplied trial. Moving a
 * slider runs a trial on a clone of base_. Apply, menu edits and OK append a RetouchOp to the
 * document and replay the same op on committed_ in runFull. runFull's job may run through the
 * runAside_ hook, and its result returns through runOnUi to fullDone, which rebuilds the preview.
 * Undo rebuilds the picture from start_ by replaying the shortened list, while Cancel and any
 * failure clear the list.
 */
#include "retouch/ui/retouch_dialog.h"

#include <utility>

#include <QApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

#include "document/kro_doc.h"
#include "imaging/resample.h"
#include "imaging/ui/qt_text.h"
#include "imaging/ui/ui_thread.h"
#include "retouch/retouch_replay.h"
#include "retouch/ui/balance_page.h"
#include "retouch/ui/color_page.h"
#include "retouch/ui/enhance_page.h"
#include "retouch/ui/retouch_preview.h"
#include "retouch/ui/size_page.h"

namespace lumo {

namespace {

const QString kTitle = QStringLiteral("Retouch Image");

int times100(double v) {
    // Truncates toward zero: 12.349 becomes 1234.
    return static_cast<int>(v * 100.0);
}

}  // namespace

CKroRetouchDlg::CKroRetouchDlg(CKroDoc& document, Image start, QWidget* parent)
    : QDialog(parent), doc_(document), start_(std::move(start)) {
    setWindowTitle(kTitle);
    setModal(true);
    // The committed picture is a copy: the edits never reach the buffer the run started from.
    committed_ = start_.clone();

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    auto* body = new QHBoxLayout;
    outer->addLayout(body);
    preview_ = new RetouchPreview(this);
    body->addWidget(preview_, 0, Qt::AlignTop);
    auto* side = new QVBoxLayout;
    body->addLayout(side);
    tabs_ = new QTabWidget(this);
    enhance_ = new EnhancePage(tabs_);
    color_ = new ColorPage(tabs_);
    size_ = new SizePage(tabs_);
    balance_ = new BalancePage(tabs_);
    tabs_->addTab(enhance_, tr("Enhance"));
    tabs_->addTab(color_, tr("Color"));
    tabs_->addTab(size_, tr("Size"));
    tabs_->addTab(balance_, tr("W.Balance"));
    side->addWidget(tabs_);
    side->addStretch(1);
    auto* buttons = new QHBoxLayout;
    reload_ = new QPushButton(tr("Reload"), this);
    ok_ = new QPushButton(tr("OK"), this);
    cancel_ = new QPushButton(tr("Cancel"), this);
    ok_->setDefault(true);
    buttons->addWidget(reload_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    side->addLayout(buttons);
    // Must run before updateUndo and the event filter, which read the undo_ and redo_ actions it
    // creates.
    buildMenus(bar);

    connect(enhance_, &EnhancePage::message, this, &CKroRetouchDlg::onEnhance);
    connect(color_, &ColorPage::message, this, &CKroRetouchDlg::onColor);
    connect(size_, &SizePage::message, this, &CKroRetouchDlg::onSize);
    connect(balance_, &BalancePage::message, this, &CKroRetouchDlg::onBalance);
    connect(tabs_, &QTabWidget::currentChanged, this, &CKroRetouchDlg::onPageChanged);
    connect(preview_, &RetouchPreview::pressed, this, &CKroRetouchDlg::onPress);
    connect(preview_, &RetouchPreview::moved, this, &CKroRetouchDlg::onMove);
    connect(preview_, &RetouchPreview::released, this, &CKroRetouchDlg::onRelease);
    connect(reload_, &QPushButton::clicked, this, &CKroRetouchDlg::reload);
    connect(ok_, &QPushButton::clicked, this, &CKroRetouchDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &CKroRetouchDlg::reject);

    // The value fields would take Ctrl+Z and Ctrl+Y for their own text: the edits' Undo and
    // Redo win (a field's value is a trial the dialog's Undo throws away anyway).
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        field->installEventFilter(this);
    }

    // The preview of the starting picture is made here, on the UI thread: it is one
    // area-average pass.
    fullDone(committed_, Image{}, 0);
    // Done after fullDone, so showSizes reads the committed size and scale_ it has just set.
    size_->setChoice(0);
    showSizes();
}

CKroRetouchDlg::~CKroRetouchDlg() = default;

void CKroRetouchDlg::buildMenus(QWidget* barWidget) {
    // The caller passes the QMenuBar made in the constructor, so the cast holds.
    auto* bar = static_cast<QMenuBar*>(barWidget);
    QMenu* image = bar->addMenu(tr("&Image"));
    auto add = [this](QMenu* menu, const QString& name, const QString& label,
                      std::function<void()> run) {
        QAction* action = menu->addAction(label);
        // The object name lets action() look the entry up later.
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
        return action;
    };
    // The last two numbers are the working and committed failure details; turnOrFlip uses only the
    // second.
    add(image, QStringLiteral("rotate90cw"), tr("Rotate 90CW"),
        [this] { turnOrFlip(kRetouchRotate90CW, 14, 15); });
    add(image, QStringLiteral("rotate90ccw"), tr("Rotate 90CCW"),
        [this] { turnOrFlip(kRetouchRotate90CCW, 16, 17); });
    add(image, QStringLiteral("rotate180"), tr("Rotate 180"),
        [this] { turnOrFlip(kRetouchRotate180, 18, 19); });
    add(image, QStringLiteral("rotateBy"), tr("Rotate..."), [this] { rotateBy(); });
    add(image, QStringLiteral("flipHorizontal"), tr("Flip Horizontal"),
        [this] { turnOrFlip(kRetouchFlipHorizontal, 20, 21); });
    add(image, QStringLiteral("flipVertical"), tr("Flip Vertical"),
        [this] { turnOrFlip(kRetouchFlipVertical, 22, 23); });
    image->addSeparator();
    add(image, QStringLiteral("grayscale"), tr("Grayscale"), [this] { greyScale(); });
    add(image, QStringLiteral("negative"), tr("Negative"), [this] { negative(); });
    image->addSeparator();
    merge_ = add(image, QStringLiteral("fileMerge"), tr("File Merge"), [this] { fileMerge(); });
    // Stays disabled until setOpenMerge supplies a callback.
    merge_->setEnabled(false);
    QMenu* edit = bar->addMenu(tr("&Edit"));
    undo_ = add(edit, QStringLiteral("undo"), tr("&Undo"), [this] { undoEdit(); });
    undo_->setShortcut(QKeySequence::Undo);
    redo_ = add(edit, QStringLiteral("redo"), tr("&Redo"), [this] { redoEdit(); });
    // Ctrl+Y is added beside the platform's own Redo keys.
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
    edit->addSeparator();
    add(edit, QStringLiteral("crop"), tr("Crop"), [this] { crop(); });
    // This entry drops only a pending crop and its band; the edit list is unchanged.
    add(edit, QStringLiteral("undoCrop"), tr("Undo crop"), [this] { undo(); });
    updateUndo();
}

bool CKroRetouchDlg::eventFilter(QObject* watched, QEvent* event) {
    // ShortcutOverride is where a focused field claims a key; this filter is installed on the
    // value fields only.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* a : {undo_, redo_}) {
            if (a != nullptr && a->shortcuts().contains(pressed)) {
                // Leaving the event unaccepted hands the key to the action, and returning true
                // keeps it from the field.
                event->ignore();
                return true;  // not taken by the field: the shortcut runs
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

QAction* CKroRetouchDlg::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void CKroRetouchDlg::setOpenMerge(std::function<void()> open) {
    openMerge_ = std::move(open);
    // An empty callback leaves File Merge disabled.
    merge_->setEnabled(static_cast<bool>(openMerge_));
}

bool CKroRetouchDlg::question(Question q) const {
    // When the ask_ hook is set, it answers instead of a message box.
    if (ask_) {
        return ask_(q);
    }
    QWidget* self = const_cast<CKroRetouchDlg*>(this);
    switch (q) {
        case Question::ApplyUpdate:
            return QMessageBox::question(self, kTitle, tr("apply update?"),
                                         QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        case Question::ListFull:
            return QMessageBox::question(self, kTitle, tr("failed to save. Continue?"),
                                         QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        case Question::ReducePixels:
            return QMessageBox::question(self, kTitle, tr("reduce pixels\nOK?"),
                                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        case Question::SaveForMerge:
            return QMessageBox::question(
                       self, kTitle,
                       tr("Current image has not been saved to a file. Would you like to save it "
                          "to a file so that it can be used in File Merge?"),
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    // Reached only for a value outside the four cases.
    return false;
}

bool CKroRetouchDlg::append(const RetouchOp& op) {
    undone_.clear();  // a new edit: what Redo held no longer follows
    // A negative result means the document did not take the entry. The user may then go on anyway:
    // a true return lets the caller run the edit unlisted.
    if (doc_.AppendRetouch(op) >= 0) {
        return true;
    }
    return question(Question::ListFull);
}

// A listed entry made on the committed picture: the same code as the replay of the list, so
// Undo and Redo give back exactly what the edit made.
CKroRetouchDlg::FullEdit CKroRetouchDlg::listedEdit(const RetouchOp& op) const {
    // The calculator is copied into the closure, so the job reads nothing from the dialog.
    const CKroRetouchCalc calc = calc_;
    return {
        [calc, op](Image& p) { return static_cast<std::int16_t>(replayRetouchOp(calc, p, op)); },
        0};
}

// ---- Trials ----------------------------------------------------------------------------------

void CKroRetouchDlg::restoreWorking() {
    // Drops any trial and shows the preview of the committed picture again.
    working_ = base_;
    preview_->setPicture(working_);
    preview_->setViewRect(crop_ ? *crop_ : initialView_);
}

void CKroRetouchDlg::trial(int page) {
    // Set before the chain runs, so Undo, page changes and OK know that a trial is waiting.
    pending_ = true;
    // The edits work in place, so the chain runs on a clone and base_ keeps the committed preview.
    Image w = base_.clone();
    for (const FullEdit& step : pageEdits(page)) {
        // A nonzero result ends the dialog through fail(), keeping committed_.
        if (step.edit(w) != 0) {
            // The preview reports every enhance failure as one.
            fail(page == kEnhance ? 2 : step.detail);
            return;
        }
    }
    working_ = w;
    preview_->setPicture(working_);
    preview_->setViewRect(crop_ ? *crop_ : initialView_);
    updateUndo();
}

// One chain for the preview and the full-size picture, so Apply makes what the preview showed.
// Brightness, contrast and gamma act on the preview as display settings, over the sharpened
// picture: they follow sharpness here too.
std::vector<CKroRetouchDlg::FullEdit> CKroRetouchDlg::pageEdits(int page) const {
    std::vector<FullEdit> edits;
    const CKroRetouchCalc calc = calc_;
    if (page == kEnhance) {
        const int sharpness = enhance_->sharpness();
        const int brightness = enhance_->brightness();
        const int contrast = enhance_->contrast();
        const int gamma = enhance_->gammaTimes100();
        // The second value in each entry is the failure detail reported if that step fails on the
        // full-size picture.
        edits.push_back({[=](Image& p) { return calc.Sharpness(&p, sharpness); }, 3});
        edits.push_back({[=](Image& p) { return calc.Brightness(&p, brightness); }, 4});
        edits.push_back({[=](Image& p) { return calc.Contrast(&p, contrast); }, 5});
        edits.push_back({[=](Image& p) { return calc.Gamma(&p, gamma); }, 6});
    } else if (page == kColor) {
        const int hue = color_->hue();
        // Scaled by 10 both here and in applyEdits, so the trial and the listed entry agree.
        const int saturation = color_->saturation() * 10;
        const int intensity = color_->intensity();
        const int cr = color_->cyanRed();
        const int mg = color_->magentaGreen();
        const int yb = color_->yellowBlue();
        edits.push_back({[=](Image& p) { return calc.Hue(&p, hue); }, 7});
        edits.push_back({[=](Image& p) { return calc.Saturation(&p, saturation); }, 8});
        edits.push_back({[=](Image& p) { return calc.Intensity(&p, intensity); }, 9});
        edits.push_back({[=](Image& p) { return calc.ColorBalance(&p, cr, mg, yb); }, 10});
    } else if (page == kBalance && sample_.taken()) {
        const SampleColour s = sample_;
        // Mode 1 is black balance; any other mode takes the white balance.
        if (balanceMode_ != 1) {
            edits.push_back(
                {[=](Image& p) { return calc.WhiteBalance(&p, s.red, s.green, s.blue); }, 12});
        } else {
            edits.push_back(
                {[=](Image& p) { return calc.BlackBalance(&p, s.red, s.green, s.blue); }, 13});
        }
    }
    return edits;
}

// ---- Pages -----------------------------------------------------------------------------------

void CKroRetouchDlg::onEnhance(int what) {
    if (what == EnhancePage::kReset) {
        resetPage(kEnhance);
    } else if (what == EnhancePage::kApply) {
        applyPage(kEnhance);
    } else {
        trial(kEnhance);
    }
}

void CKroRetouchDlg::onColor(int what) {
    if (what == ColorPage::kReset) {
        resetPage(kColor);
    } else if (what == ColorPage::kApply) {
        applyPage(kColor);
    } else {
        trial(kColor);
    }
}

void CKroRetouchDlg::onSize(int what) {
    if (what == SizePage::kReset) {
        resetPage(kSize);
    } else if (what == SizePage::kApply) {
        applyPage(kSize);
    } else {
        // The size page runs no trial. Its choice only changes the size shown until Apply records
        // it.
        pending_ = true;
        showSizes();
    }
}

void CKroRetouchDlg::onBalance(int what) {
    switch (what) {
        case BalancePage::kWhite:
        case BalancePage::kBlack:
            // balanceMode_ is 0 for white and 1 for black; sampling_ 1 means waiting for a pick on
            // the preview, shown by the cross cursor.
            balanceMode_ = what == BalancePage::kWhite ? 0 : 1;
            sampling_ = 1;
            // Any old band is hidden so the pick starts fresh.
            band_.Hide();
            showBand();
            updateCursor();
            break;
        case BalancePage::kStart:
            takeSample();
            break;
        case BalancePage::kReset:
            resetPage(kBalance);
            break;
        case BalancePage::kApply:
            applyPage(kBalance);
            break;
        default:
            break;
    }
}

std::vector<CKroRetouchDlg::FullEdit> CKroRetouchDlg::applyEdits(int page) {
    // Stays true for pages that list nothing, although those return before it is read.
    bool listed = true;
    if (page == kEnhance) {
        listed = append(RetouchOp{kRetouchEnhance,
                                  {enhance_->sharpness(), enhance_->brightness(),
                                   enhance_->contrast(), enhance_->gammaTimes100(), 0, 0}});
    } else if (page == kColor) {
        listed =
            append(RetouchOp{kRetouchColor,
                             {color_->hue(), color_->saturation() * 10, color_->intensity(),
                              color_->cyanRed(), color_->magentaGreen(), color_->yellowBlue()}});
    } else if (page == kBalance && sample_.taken() && balanceMode_ >= 0) {
        const SampleColour s = sample_;
        listed = append(RetouchOp{balanceMode_ == 0 ? kRetouchWhite : kRetouchBlack,
                                  {s.red, s.green, s.blue, 0, 0, 0}});
    } else if (page == kSize) {
        // Size is only recorded here; accept lists it as the last edit.
        appliedSize_ = size_->choice();
        return {};
    } else {
        return {};
    }
    // When the user declines to go on after the list refused the entry, no edit runs, and
    // applyPage still resets the page.
    return listed ? pageEdits(page) : std::vector<FullEdit>{};
}

void CKroRetouchDlg::applyPage(int page) {
    std::vector<FullEdit> edits = applyEdits(page);
    // Cleared before runFull, so fullDone does not run this page's trial again over the new
    // preview.
    pending_ = false;
    // The size page keeps its choice, so showSizes and accept still see it.
    if (page != kSize) {
        resetPage(page);
    }
    // With no edits, runFull calls the empty continuation at once.
    runFull(std::move(edits), [] {});
}

void CKroRetouchDlg::resetPage(int page) {
    switch (page) {
        case kEnhance:
            enhance_->reset();
            break;
        case kColor:
            color_->reset();
            break;
        case kSize:
            appliedSize_ = 0;
            size_->setChoice(0);
            break;
        case kBalance:
            balance_->reset();
            // An empty sample makes sample_.taken() false, so pageEdits adds no balance step.
            sample_ = {};
            balanceMode_ = -1;
            sampling_ = 0;
            band_.Hide();
            showBand();
            updateCursor();
            break;
        default:
            break;
    }
    pending_ = false;
    // The page's trial is dropped from the preview.
    restoreWorking();
    showSizes();
    updateUndo();
}

void CKroRetouchDlg::onPageChanged(int index) {
    // currentChanged arrives after the switch, so the page being left is kept here to apply or
    // drop its trial.
    const int left = currentPage_;
    currentPage_ = index;
    if (pending_) {
        if (question(Question::ApplyUpdate)) {
            applyPage(left);
        } else {
            resetPage(left);
        }
    }
    // Entering the balance page always starts with no sample, no mode and the normal cursor.
    if (index == kBalance) {
        sample_ = {};
        balanceMode_ = -1;
        sampling_ = 0;
        updateCursor();
    }
}

// ---- Full-size edits -------------------------------------------------------------------------

void CKroRetouchDlg::runFull(std::vector<FullEdit> edits, std::function<void()> after, Image from) {
    // Nothing to do: the continuation runs at once, and busy_ and the enabled state are untouched.
    if (edits.empty()) {
        if (after) {
            after();
        }
        return;
    }
    busy_ = true;
    // The dialog takes no input until fullDone enables it again.
    setEnabled(false);
    after_ = std::move(after);
    QPointer<CKroRetouchDlg> self(this);
    // The job works on its own picture: from when given (Undo passes a clone of start_), otherwise
    // committed_.
    auto job = [self, picture = from.isNull() ? committed_ : std::move(from),
                edits = std::move(edits)]() mutable {
        int failed = 0;
        for (const FullEdit& e : edits) {
            if (const int answer = e.edit(picture); answer != 0) {
                // The edit's own detail wins when set. Otherwise the code it returned is reported.
                failed = e.detail != 0 ? e.detail : answer;
                break;
            }
        }
        Image base;
        if (failed == 0) {
            // The preview copy is made inside the job too, so the UI thread only takes the result.
            const double s = previewScale(picture.width(), picture.height());
            base = resizeImage(picture, previewSide(picture.width(), s),
                               previewSide(picture.height(), s));
        }
        // The dialog may be gone by now (the run was cancelled); the pointer is read on the UI
        // thread only.
        runOnUi(qApp, [self, picture, base, failed] {
            if (self) {
                self->fullDone(picture, base, failed);
            }
        });
    };
    // Without the runAside_ hook, or when it declines the job, the job runs here on the calling
    // thread.
    if (!runAside_ || !runAside_(job)) {
        job();
    }
}

void CKroRetouchDlg::fullDone(Image picture, Image base, int failedDetail) {
    // A run that ends after Cancel or a failure is dropped.
    if (closed_) {
        return;  // cancelled while the edit ran: its result is not wanted
    }
    // The constructor and reload call this directly with busy_ false, so the pending continuation
    // is left alone for them.
    const bool wasBusy = busy_;
    busy_ = false;
    setEnabled(true);
    if (failedDetail != 0) {
        committed_ = std::move(picture);  // with the edits before the one that failed
        fail(failedDetail);
        return;
    }
    committed_ = std::move(picture);
    scale_ = previewScale(committed_.width(), committed_.height());
    const int w = previewSide(committed_.width(), scale_);
    const int h = previewSide(committed_.height(), scale_);
    // The job supplies the preview copy. Direct calls pass a null image and have it made here.
    base_ = base.isNull() ? resizeImage(committed_, w, h) : std::move(base);
    if (base_.isNull()) {
        // A preview that cannot be made ends the dialog with the crop detail.
        fail(kRetouchCropDetail);
        return;
    }
    // The whole picture in preview coordinates; the crop and the band are measured in the same
    // units.
    initialView_ = {0, 0, static_cast<double>(w), static_cast<double>(h)};
    // The zoom is a percentage: a scale of 0.25 shows as 25.
    preview_->setZoom(scale_ * 100.0);
    band_.SetPictureArea(w, h);
    restoreWorking();
    // A trial that is still waiting is run again over the new preview.
    if (pending_) {
        trial(currentPage_);
    }
    if (wasBusy && after_) {
        // Moved out and cleared first, because the continuation may start another runFull, which
        // sets after_ again.
        std::function<void()> after = std::move(after_);
        after_ = nullptr;
        after();
    }
    updateUndo();
    // finishForMerge asked for OK while a run was busy; exchange reads the request and clears it
    // in one step.
    if (!busy_ && !closed_ && std::exchange(acceptWhenIdle_, false)) {
        accept();
    }
}

void CKroRetouchDlg::fail(int detail) {
    // A failure ends like Cancel, but the committed picture keeps the edits made before it.
    failure_ = detail;
    // Set before rejecting, so a run still in flight is ignored in fullDone.
    closed_ = true;
    // The edit list is cleared; committed_ keeps what was done before the failure.
    doc_.ClearRetouch();
    QDialog::reject();
}

// ---- Image and Edit menus --------------------------------------------------------------------

void CKroRetouchDlg::turnOrFlip(int kind, int workingDetail, int committedDetail) {
    (void)workingDetail;  // the working picture follows the committed one at preview size
    std::vector<FullEdit> edits;
    // A pending crop is offered first, so the turn applies to the cut picture.
    if (crop_) {
        edits = cropCommit(true);
    }
    restoreWorking();
    const RetouchOp op{kind, {}};
    if (!append(op)) {
        // When the entry is refused, only the crop edits run. Afterwards undo() clears the band
        // and resets the view.
        runFull(std::move(edits), [this] { undo(); });
        return;
    }
    // The committed detail replaces the listed edit's 0, so a failure names the turn or flip.
    edits.push_back({listedEdit(op).edit, committedDetail});
    runFull(std::move(edits), [this] { undo(); });
}

void CKroRetouchDlg::rotateBy() {
    // Ignored while a full-size run is busy.
    if (busy_) {
        return;
    }
    std::optional<double> degrees;
    if (askAngle_) {
        degrees = askAngle_();
    } else {
        bool ok = false;
        const double d = QInputDialog::getDouble(
            this, kTitle, tr("Rotate by (degrees, clockwise):"), 0.0, -360.0, 360.0, 2, &ok);
        if (ok) {
            degrees = d;
        }
    }
    // The negated test also rejects a NaN from the askAngle_ hook.
    if (!degrees || !(std::fabs(*degrees) <= 360.0)) {
        return;
    }
    std::vector<FullEdit> edits;
    if (crop_) {
        edits = cropCommit(true);
    }
    restoreWorking();
    // The angle is listed in hundredths of a degree: 90.5 becomes 9050.
    const RetouchOp op{kRetouchRotate, {static_cast<std::int32_t>(std::lround(*degrees * 100))}};
    // Unlike turnOrFlip, a refused entry still lets any crop edits run, but skips the rotation.
    if (append(op)) {
        edits.push_back(listedEdit(op));
    }
    runFull(std::move(edits), [this] { undo(); });
}

void CKroRetouchDlg::greyScale() {
    // Asked first, so a declined conversion leaves no entry.
    if (!question(Question::ReducePixels)) {
        return;
    }
    const RetouchOp op{kRetouchGrayscale, {}};
    // If the entry is refused and the user does not go on, nothing runs.
    if (!append(op)) {
        return;
    }
    runFull({listedEdit(op)}, [] {});
}

void CKroRetouchDlg::negative() {
    const RetouchOp op{kRetouchNegative, {}};
    if (!append(op)) {
        return;
    }
    runFull({listedEdit(op)}, [] {});
}

void CKroRetouchDlg::fileMerge() {
    if (!openMerge_) {
        return;
    }
    // A waiting trial is applied or dropped before the dialog hides.
    if (pending_) {
        if (question(Question::ApplyUpdate)) {
            applyPage(currentPage_);
        } else {
            resetPage(currentPage_);
        }
    }
    // The merge needs a file. With autosave mode 1 the save path is reused; otherwise the user is
    // asked, and the saveAs_ hook must succeed.
    if (doc_.GetLoadPath().empty()) {
        if (doc_.m_AutoSave == 1) {
            doc_.SetLoadPath(doc_.GetSavePath());
        } else if (question(Question::SaveForMerge) && saveAs_ && saveAs_()) {
            doc_.SetLoadPath(doc_.GetSavePath());
        }
    }
    // The size is kept so the dialog comes back as it was after the merge window closes.
    const QSize before = size();
    hide();
    openMerge_();
    resize(before);
    show();
}

void CKroRetouchDlg::finishForMerge() {
    if (closed_) {
        return;
    }
    if (busy_) {
        // A busy run finishes first; fullDone then accepts.
        acceptWhenIdle_ = true;
        return;
    }
    accept();
}

void CKroRetouchDlg::crop() {
    // Cropping needs a visible band and is refused while a balance mode is chosen.
    if (!band_.Shown() || balanceMode_ >= 0) {
        return;
    }
    const PreviewRect area = band_.Band();
    // The band is forgotten, and the crop rectangle itself now drives the view.
    band_.Forget();
    showBand();
    // An area judged too small clears any earlier crop and shows the whole picture again.
    if (cropLargeEnough(area, scale_)) {
        crop_ = area;
        band_.SetCrop(crop_);
        preview_->setViewRect(area);
    } else {
        crop_.reset();
        band_.SetCrop(std::nullopt);
        preview_->setViewRect(initialView_);
        // The tell_ hook replaces the message box when set.
        if (tell_) {
            tell_(tr("crop area too small"));
        } else {
            QMessageBox::information(this, QString(), tr("crop area too small"));
        }
    }
    showSizes();
    updateUndo();
}

std::vector<CKroRetouchDlg::FullEdit> CKroRetouchDlg::cropCommit(bool askFirst) {
    std::vector<FullEdit> edits;
    if (!crop_) {
        return edits;
    }
    // The question comes before the entry, so a declined crop leaves none.
    if (askFirst && !question(Question::ApplyUpdate)) {
        return edits;
    }
    const PreviewRect c = *crop_;
    const RetouchOp op{
        kRetouchCrop,
        {times100(c.left), times100(c.top), times100(c.width), times100(c.height), 0, 0}};
    if (!append(op)) {
        return edits;
    }
    // The listed numbers make the cut, so the list made again cuts the same pixels.
    edits.push_back({listedEdit(op).edit, kRetouchCropDetail});
    // The crop is cleared only once it is listed; a refused entry keeps crop_ and returns no
    // edits.
    crop_.reset();
    band_.SetCrop(std::nullopt);
    return edits;
}

void CKroRetouchDlg::undo() {
    // Clears only the crop, the band and the view; the edit list is unchanged.
    crop_.reset();
    band_.SetCrop(std::nullopt);
    band_.Forget();
    showBand();
    preview_->setViewRect(initialView_);
    showSizes();
    updateUndo();
}

// Undo takes back the newest change: a page's trial, then a pending crop, then the last entry
// of the edit list, whose picture is made anew from the starting one with the entries left.
void CKroRetouchDlg::undoEdit() {
    if (busy_) {
        return;
    }
    if (pending_) {
        resetPage(currentPage_);
        return;
    }
    if (crop_) {
        undo();
        return;
    }
    // The list is copied, its last entry moves to the redo stack, and the document list is rebuilt
    // without it.
    std::vector<RetouchOp> list = doc_.RetouchList();
    if (list.empty()) {
        return;
    }
    undone_.push_back(list.back());
    list.pop_back();
    doc_.ClearRetouch();
    for (const RetouchOp& op : list) {
        doc_.AppendRetouch(op);
    }
    const CKroRetouchCalc calc = calc_;
    runFull(
        {{[calc, list](Image& p) {
              return static_cast<std::int16_t>(replayRetouch(calc, p, list));
          },
          0}},
        [this] { updateUndo(); }, start_.clone());
}

void CKroRetouchDlg::redoEdit() {
    if (busy_ || undone_.empty()) {
        return;
    }
    if (pending_) {
        // A trial or a crop is dropped first, so the redone entry lands on the committed picture.
        resetPage(currentPage_);
    }
    if (crop_) {
        undo();
    }
    const RetouchOp op = undone_.back();
    // If the document refuses the entry, it stays on the redo stack.
    if (doc_.AppendRetouch(op) < 0) {
        return;
    }
    undone_.pop_back();
    // Only the redone entry is replayed, on top of committed_.
    runFull({listedEdit(op)}, [this] { updateUndo(); });
}

void CKroRetouchDlg::updateUndo() {
    if (undo_ != nullptr) {
        // Undo is offered for a trial, a crop or any listed entry; Redo only while something has
        // been undone.
        undo_->setEnabled(pending_ || crop_.has_value() || !doc_.RetouchList().empty());
        redo_->setEnabled(!undone_.empty());
    }
}

void CKroRetouchDlg::reload() {
    undone_.clear();
    doc_.ClearRetouch();
    enhance_->reset();
    color_->reset();
    size_->setChoice(0);
    appliedSize_ = 0;
    balance_->reset();
    sample_ = {};
    balanceMode_ = -1;
    sampling_ = 0;
    pending_ = false;
    crop_.reset();
    band_.SetCrop(std::nullopt);
    // Called directly: committed_ and the preview go back to the start synchronously, with no
    // continuation run.
    fullDone(start_.clone(), Image{}, 0);
    // Clears the band and resets the view and the size text.
    undo();
    updateCursor();
}

// ---- Band and sampling -----------------------------------------------------------------------

void CKroRetouchDlg::onPress(double x, double y, bool rightButton) {
    // A press takes a sample point only on the balance page, with a mode chosen, while waiting for
    // a pick in Point mode.
    const bool takePoint = currentPage_ == kBalance && balanceMode_ >= 0 && sampling_ == 1 &&
                           balance_->pointSelected();
    switch (band_.OnPress(x, y, rightButton, takePoint)) {
        case BandTracker::Press::Cleared:
            // A cleared band also ends any balance pick.
            balanceMode_ = -1;
            sampling_ = 0;
            break;
        case BandTracker::Press::Point:
            sampleX_ = x;
            sampleY_ = y;
            sampleIsPoint_ = true;
            // sampling_ 2 (white) or 3 (black) means a pick is ready and Start can take it.
            sampling_ = balanceMode_ == 0 ? 2 : 3;
            balance_->setStartEnabled(true);
            break;
        default:
            break;
    }
    showBand();
    updateCursor();
}

void CKroRetouchDlg::onMove(double x, double y) {
    band_.OnMove(x, y);
    // Redraws only while the band is being drawn or moved.
    if (band_.State() == BandState::Moving || band_.State() == BandState::Drawing) {
        showBand();
    }
}

void CKroRetouchDlg::onRelease() {
    const bool drawn = band_.OnRelease();
    // In Rectangle Area mode, a finished band becomes the sample area.
    if (drawn && currentPage_ == kBalance && balanceMode_ >= 0 && sampling_ == 1 &&
        !balance_->pointSelected()) {
        sampleArea_ = band_.Band();
        sampleIsPoint_ = false;
        sampling_ = balanceMode_ == 0 ? 2 : 3;
        balance_->setStartEnabled(true);
    }
    showBand();
    updateCursor();
}

void CKroRetouchDlg::takeSample() {
    band_.Hide();
    showBand();
    // An unfinished pick is cancelled; a finished pick (2 or 3) keeps its state.
    if (sampling_ == 1) {
        sampling_ = 0;
    }
    balance_->setStartEnabled(false);
    // Preview coordinates to picture pixels; the committed picture is what the working one
    // shows before the trial.
    const double f = 100.0 / preview_->zoom();
    if (sampleIsPoint_) {
        // Sampled on committed_, so a trial shown in the preview does not shift the colour.
        sample_ = samplePoint(committed_, f * sampleX_, f * sampleY_);
    } else {
        sample_ = sampleArea(committed_, {sampleArea_.left * f, sampleArea_.top * f,
                                          sampleArea_.width * f, sampleArea_.height * f});
    }
    updateCursor();
    // Only a taken sample runs the balance trial.
    if (sample_.taken()) {
        trial(kBalance);
    }
}

void CKroRetouchDlg::showBand() {
    preview_->setBand(band_.Band(), band_.Shown());
}

void CKroRetouchDlg::updateCursor() {
    // 1 shows a cross while waiting for a pick; 2 and 3 show a pointing hand while a pick is
    // ready.
    switch (sampling_) {
        case 1:
            preview_->setCursor(Qt::CrossCursor);
            break;
        case 2:
        case 3:
            preview_->setCursor(Qt::PointingHandCursor);
            break;
        default:
            preview_->unsetCursor();
            break;
    }
}

void CKroRetouchDlg::showSizes() {
    // The current text always shows the committed picture. The new text applies the crop, then the
    // size choice.
    const int bits = committed_.bitsPerPixel();
    size_->setCurrentText(toQString(sizeText(committed_.width(), committed_.height(), bits)));
    int w = committed_.width();
    int h = committed_.height();
    if (crop_) {
        // The crop is held in preview units and is turned back into picture pixels with scale_.
        w = picturePixels(crop_->width, scale_);
        h = picturePixels(crop_->height, scale_);
    }
    const int choice = size_->choice();
    size_->setNewText(
        toQString(sizeText(sizeForChoice(w, choice), sizeForChoice(h, choice), bits)));
}

// ---- OK and Cancel ---------------------------------------------------------------------------

void CKroRetouchDlg::accept() {
    // Ignored while a run is busy; finishForMerge defers instead.
    if (busy_) {
        return;
    }
    std::vector<FullEdit> edits;
    bool asked = false;
    bool answer = false;
    if (pending_) {
        asked = true;
        answer = question(Question::ApplyUpdate);
        if (answer) {
            // The trial's entry is listed, and its edits run before the crop and the resize.
            edits = applyEdits(currentPage_);
        } else {
            resetPage(currentPage_);
        }
        pending_ = false;
    }
    // When a trial question was answered, cropCommit does not ask again. A declined trial also
    // leaves the crop unlisted.
    if (crop_ && (!asked || answer)) {
        std::vector<FullEdit> cut = cropCommit(!asked);
        edits.insert(edits.end(), cut.begin(), cut.end());
    }
    // Choices 1 to 3 are listed as the size factor in hundredths, as the last edit.
    if (appliedSize_ >= 1 && appliedSize_ <= 3) {
        const double factor = factorForChoice(appliedSize_);
        const RetouchOp op{kRetouchSize, {times100(factor), 0, 0, 0, 0, 0}};
        if (append(op)) {
            edits.push_back(listedEdit(op));
        }
    }
    // The dialog closes only after the full-size edits finish, and closed_ makes later results be
    // ignored.
    runFull(std::move(edits), [this] {
        closed_ = true;
        QDialog::accept();
    });
}

double CKroRetouchDlg::sizeFactor() const {
    // Without a listed size choice, the factor is 1.0.
    return appliedSize_ >= 1 && appliedSize_ <= 3 ? factorForChoice(appliedSize_) : 1.0;
}

void CKroRetouchDlg::reject() {
    closed_ = true;
    // The committed picture goes back to the starting one and the list is cleared, so nothing from
    // this run remains.
    committed_ = start_;
    doc_.ClearRetouch();
    QDialog::reject();
}

}  // namespace lumo
