#pragma once

// CKroRetouchDlg: "Retouch Image", the editor of the current picture. It keeps two pictures:
// the committed one (full size, every edit made permanent so far; what OK hands back) and the
// working one on the preview (preview size), where a page's trial settings are shown. Sliders
// only change the working picture; Apply makes the page's settings permanent on the committed
// picture, Reset throws them away; the Image menu's edits change both at once.
//
// Full-size edits run through RunAside (the retouch session's worker in the program), with the
// dialog disabled until their end comes back, so the UI never waits for them.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "document/kro_doc.h"
#include "imaging/image.h"
#include "retouch/band_tracker.h"
#include "retouch/retouch_calc.h"

class QAction;
class QPushButton;
class QTabWidget;

namespace lumo {

class BalancePage;
class CKroDoc;
class ColorPage;
class EnhancePage;
class RetouchPreview;
class SizePage;

class CKroRetouchDlg : public QDialog {
    Q_OBJECT

public:
    enum class Question {
        ApplyUpdate,   // "apply update?"
        ListFull,      // "failed to save. Continue?"
        ReducePixels,  // "reduce pixels\nOK?"
        SaveForMerge,  // the picture has no file for File Merge
    };
    enum Page { kEnhance = 0, kColor, kSize, kBalance };

    // True for OK / Yes.
    using Ask = std::function<bool(Question)>;
    // Runs `job` away from the UI thread; false when it cannot (it is then run at once).
    using RunAside = std::function<bool(std::function<void()>)>;

    CKroRetouchDlg(CKroDoc& document, Image start, QWidget* parent = nullptr);
    ~CKroRetouchDlg() override;

    void setAsk(Ask ask) { ask_ = std::move(ask); }
    void setTell(std::function<void(const QString&)> tell) { tell_ = std::move(tell); }
    void setRunAside(RunAside run) { runAside_ = std::move(run); }
    // File Merge: opens the merge dialog; its menu entry is disabled while unset.
    void setOpenMerge(std::function<void()> open);
    // Save As for File Merge when the picture has no file; true when it was saved.
    void setSaveAs(std::function<bool()> saveAs) { saveAs_ = std::move(saveAs); }
    // Asks "Rotate..." for its angle (empty: cancelled); by default a number dialog.
    void setAskAngle(std::function<std::optional<double>()> ask) { askAngle_ = std::move(ask); }
    // Ends the run as OK does (File Merge keeps the edits), once a full-size edit under way has
    // ended.
    void finishForMerge();

    // The committed picture (after OK: the result; after Cancel: the start; after a failure:
    // the edits made before it).
    const Image& committed() const { return committed_; }
    const Image& working() const { return working_; }
    // The 241 detail of the failure that closed the dialog; 0 when none did.
    int failureDetail() const { return failure_; }
    // The side factor of the size change applied at OK (1 without one).
    double sizeFactor() const;
    bool pending() const { return pending_; }
    bool busy() const { return busy_; }
    std::optional<PreviewRect> pendingCrop() const { return crop_; }
    double scale() const { return scale_; }
    int appliedSize() const { return appliedSize_; }
    SampleColour sample() const { return sample_; }

    EnhancePage* enhancePage() const { return enhance_; }
    ColorPage* colorPage() const { return color_; }
    SizePage* sizePage() const { return size_; }
    BalancePage* balancePage() const { return balance_; }
    QTabWidget* tabs() const { return tabs_; }
    RetouchPreview* preview() const { return preview_; }
    QAction* action(const QString& name) const;
    QPushButton* reloadButton() const { return reload_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

public slots:
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct FullEdit {
        std::function<std::int16_t(Image&)> edit;
        int detail = 0;
    };

    void buildMenus(QWidget* bar);
    void onEnhance(int what);
    void onColor(int what);
    void onSize(int what);
    void onBalance(int what);
    void onPageChanged(int index);
    void onPress(double x, double y, bool rightButton);
    void onMove(double x, double y);
    void onRelease();

    // The working picture from the committed one with the page's trial settings.
    void trial(int page);
    void restoreWorking();
    // The edits the page's settings make, in order; the trial and Apply both run them.
    std::vector<FullEdit> pageEdits(int page) const;
    // The page's Apply: the edits to make on the committed picture (the entry is appended).
    std::vector<FullEdit> applyEdits(int page);
    void applyPage(int page);
    void resetPage(int page);
    bool append(const RetouchOp& op);
    // Runs the edits on the committed picture (or on `from` when given) away from the UI, then
    // `after`. An edit answers 0 when done; with detail 0 its answer is the failure's detail.
    void runFull(std::vector<FullEdit> edits, std::function<void()> after, Image from = {});
    void fullDone(Image picture, Image base, int failedDetail);
    void fail(int detail);

    void turnOrFlip(int kind, int workingDetail, int committedDetail);
    void greyScale();
    void negative();
    void fileMerge();
    void crop();
    // The crop commit: empty when it is not committed.
    std::vector<FullEdit> cropCommit(bool askFirst);
    FullEdit listedEdit(const RetouchOp& op) const;
    void rotateBy();
    // "Undo crop": drops a crop not yet made.
    void undo();
    void undoEdit();
    void redoEdit();
    void updateUndo();
    void reload();
    void endSampling();
    void takeSample();
    void showBand();
    void updateCursor();
    void showSizes();
    bool question(Question q) const;

    CKroDoc& doc_;
    const CKroRetouchCalc calc_{};
    Image start_;
    Image committed_;
    Image base_;     // the committed picture at preview size
    Image working_;  // base_ with the trial settings
    double scale_ = 1.0;
    PreviewRect initialView_;
    bool pending_ = false;
    int currentPage_ = kEnhance;
    int appliedSize_ = 0;
    std::optional<PreviewRect> crop_;
    BandTracker band_;
    int balanceMode_ = -1;  // 0 white, 1 black
    int sampling_ = 0;      // 0 idle, 1 choosing, 2 white taken, 3 black taken
    PreviewRect sampleArea_;
    double sampleX_ = 0;
    double sampleY_ = 0;
    bool sampleIsPoint_ = true;
    SampleColour sample_;
    bool busy_ = false;
    int failure_ = 0;
    bool closed_ = false;
    bool acceptWhenIdle_ = false;
    std::function<void()> after_;

    Ask ask_;
    std::function<void(const QString&)> tell_;
    RunAside runAside_;
    std::function<void()> openMerge_;
    std::function<bool()> saveAs_;
    std::function<std::optional<double>()> askAngle_;
    std::vector<RetouchOp> undone_;  // entries Undo took off the list, newest last

    RetouchPreview* preview_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    EnhancePage* enhance_ = nullptr;
    ColorPage* color_ = nullptr;
    SizePage* size_ = nullptr;
    BalancePage* balance_ = nullptr;
    QAction* merge_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QPushButton* reload_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace lumo
