#pragma once

// The strip of previews below the display panes: one page of the document's path list, paged
// with four buttons, checked with the mouse, opened with a double click.
//
// Wiring by the main frame:
//   - construct with the document's LibraryDocument and the page size (5, or 7 on the large
//     layout); the view lists nothing until the first hint 0x20000;
//   - hand it the refresh hints 0x20000, 0x40000, 0x80000 and 0x100000 (OnUpdateHint);
//   - optionally SetPreviewLoader([&](int p) { return flow.LoadPreview(p); }) together with
//     SetBufferControl(&buffers) and flow.SetThumbnailView(&view): the flow controller loads
//     the document's load path through the file input into the preview's buffer and hands it
//     back through ShowPreview(); without a loader the view reads the thumbnail files itself;
//   - connect openRequested (stop live view, run the open route for the document's load path,
//     report a pending error, restart live view), propertyRequested, errorRaised (error control),
//     statusTextChanged (status bar pane 1) and controlsEnabled (paging disables the frame).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QWidget>

#include "flow/component.h"
#include "imaging/image.h"
#include "library/thumbnail_strip_layout.h"

class QLabel;
class QAction;
class QMenu;
class QTimer;
class QToolButton;

namespace lumo {

class CKroBufferControl;
class CKroPathlistControl;
class LibraryDocument;
class ThumbnailMaker;
class ThumbnailPreview;

class CKroThumbnailView : public QWidget, public PreviewControl {
    Q_OBJECT

public:
    enum Button { kNextPage = 0, kNextOne = 1, kPreviousPage = 2, kPreviousOne = 3 };
    // The error raised when a listed thumbnail cannot be loaded.
    static constexpr int kErrorCode = 600;
    static constexpr int kUnreadableSubCode = 1;

    CKroThumbnailView(LibraryDocument* document, int pageSize, QWidget* parent = nullptr);
    ~CKroThumbnailView() override;

    // Loads the thumbnail at the document's load path into the preview at `position`; 1 or 0.
    using PreviewLoader = std::function<int(int position)>;
    void SetPreviewLoader(PreviewLoader loader) { m_loader = std::move(loader); }
    // The picture of preview `position` (called by the loader, on the UI thread).
    void ShowPreviewImage(int position, const Image& picture);
    // The flow controller's hand-back after LoadPreview: the picture in buffer `buffer` of the
    // buffer table (SetBufferControl) belongs to preview `pane`.
    void ShowPreview(short buffer, int pane) override;
    void SetBufferControl(CKroBufferControl* table) { m_pBufferControl = table; }
    // Makes missing thumbnails of a newly listed folder in the background (on by default).
    void SetMakeMissingThumbnails(bool on) { m_makeMissing = on; }

    void OnUpdateHint(std::uint32_t hint);
    // The picture the still pane shows (its image path; empty: none): its preview is marked.
    void SetCurrentPicture(const std::string& imagePath);
    // Loads and labels the visible page; 0 when a thumbnail vanished or could not be loaded.
    int Refresh();

    // Paging buttons and context-menu commands.
    void OnButton(Button button);
    void OnSelectAll();
    void OnUnselectAll();
    void OnJumpToTop();
    void OnJumpToEnd();
    void OnProperty();

    // Mouse on a preview (the previews call these; tests too). Timestamps are the events'
    // (milliseconds); 0 means unknown.
    void OnPreviewPressed(int position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                          quint64 timestamp = 0);
    void OnPreviewDoubleClicked(int position, quint64 timestamp = 0);

    int PageSize() const { return m_page; }
    bool IsReady() const { return m_ready; }
    QString StatusText() const { return m_status; }
    ThumbnailPreview* Preview(int position) const;
    QString TopLabel(int position) const;
    QString BottomLabel(int position) const;
    QToolButton* PagingButton(Button button) const;
    int Anchor() const { return m_anchor; }
    QMenu* ContextMenu() const { return m_menu; }
    // Waits for the background thumbnails (tests).
    void WaitForThumbnails();
    // Ends the background thumbnails after the picture in hand; the rest are made the next time
    // the folder is listed.
    void StopMakingThumbnails();

signals:
    void statusTextChanged(const QString& text);
    void openRequested(const QString& imagePath);
    void propertyRequested(const QString& imagePath);
    void errorRaised(int code, int subCode);
    void controlsEnabled(bool enabled);
    // Background thumbnails were added to the list.
    void thumbnailsAdded(int count);
    // Background thumbnails: `done` of `total` pictures so far, while a run goes on; a last
    // signal with running false when it has ended (or was stopped).
    void thumbnailProgress(int done, int total, bool running);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The wheel pages the strip one picture at a time.
    void wheelEvent(QWheelEvent* event) override;

private:
    void setFittingText(QLabel* label, const QString& text);
    CKroPathlistControl& List() const;
    int PageTo(int (CKroPathlistControl::*move)());
    void UpdateButtons();
    void UpdateStatus();
    void ShowChecks();
    void ShowCurrent();
    void UpdateMenu();
    // Fewer pictures than a page fill the strip from the left, the newest rightmost of them.
    void PlacePreviews(int filled);
    void ListFolder();
    void AnchorCheck();
    void ThumbnailMade(const std::string& imagePath);  // worker thread
    void TakeMadeThumbnails();                         // UI thread

    LibraryDocument* m_document;
    int m_page;
    ThumbnailStripLayout m_layout;
    bool m_ready = false;
    int m_first = -1;
    int m_count = 0;
    int m_anchor = -1;
    std::uint64_t m_anchorGeneration = 0;
    // The last two left presses: a double click restores the check from before its first.
    struct Press {
        int index = -1;
        bool checkedBefore = false;
        std::uint64_t generation = 0;
        quint64 timestamp = 0;
    };
    Press m_presses[2];
    std::vector<ThumbnailPreview*> m_previews;
    std::vector<QLabel*> m_topLabels;
    std::vector<QLabel*> m_bottomLabels;
    QToolButton* m_buttons[4] = {};
    QMenu* m_menu = nullptr;
    std::string m_lastFolder;
    QString m_status;
    PreviewLoader m_loader;
    CKroBufferControl* m_pBufferControl = nullptr;
    bool m_makeMissing = true;
    std::string m_current;
    QAction* m_jumpTop = nullptr;
    QAction* m_jumpEnd = nullptr;
    QAction* m_property = nullptr;
    // The picture of the last right press, for Property. Kept here, not as the document's load
    // path: that names the picture on screen, which a later Save writes to.
    std::string m_menuPath;
    int m_wheelAngle = 0;

    void WatchThumbnailRun();

    std::unique_ptr<ThumbnailMaker> m_maker;
    QTimer* m_progressTimer = nullptr;
    std::mutex m_madeMutex;
    std::vector<std::string> m_made;
};

}  // namespace lumo
