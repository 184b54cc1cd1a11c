/*
 * Shows one page of the document's path list as a strip of five or seven previews, each with a
 * name label above and a mode label below, plus paging buttons and a context menu. Hints, paging
 * and jumps end in Refresh, which loads the page's thumbnails, packs filled previews to the right
 * and updates the buttons, the current-picture bar and the status text. Left presses toggle
 * checks, and Shift extends from an anchor. A double click undoes its presses' toggling and asks
 * to open the picture. A ThumbnailMaker makes missing thumbnails, and its results reach the list
 * through m_made and TakeMadeThumbnails.
 */
#include "library/ui/thumbnail_view.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "base/file_path.h"
#include "document/hint_bits.h"
#include "flow/buffer_control.h"
#include "imaging/ui/qimage_convert.h"
#include "imaging/ui/ui_thread.h"
#include "library/library_document.h"
#include "library/pathlist_control.h"
#include "library/thumbnail_codec.h"
#include "library/thumbnail_maker.h"
#include "library/thumbnail_name.h"
#include "library/thumbnail_texts.h"
#include "library/ui/thumbnail_preview.h"

namespace lumo {

namespace {

QRect toQRect(const StripRect& r) {
    return QRect(r.x, r.y, r.width, r.height);
}

// Uses the string's own length, so bytes after an embedded NUL are kept.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), text.size());
}

// The document's preview-loading flag is up exactly while the page's previews are loaded,
// whichever way the refresh ends.
class PreviewLoadingScope {
public:
    explicit PreviewLoadingScope(LibraryDocument* document) : m_document(document) {
        m_document->SetPreviewLoading(true);
    }
    ~PreviewLoadingScope() { m_document->SetPreviewLoading(false); }
    PreviewLoadingScope(const PreviewLoadingScope&) = delete;
    PreviewLoadingScope& operator=(const PreviewLoadingScope&) = delete;

private:
    LibraryDocument* m_document;
};

// The document's load path is put back however the refresh ends.
class LoadPathScope {
public:
    explicit LoadPathScope(LibraryDocument* document)
        : m_document(document), m_saved(document->GetLoadPath()) {}
    ~LoadPathScope() { m_document->SetLoadPath(m_saved); }
    LoadPathScope(const LoadPathScope&) = delete;
    LoadPathScope& operator=(const LoadPathScope&) = delete;

private:
    LibraryDocument* m_document;
    std::string m_saved;
};

}  // namespace

// Only a page size of 7 gives seven previews; any other value gives five.
CKroThumbnailView::CKroThumbnailView(LibraryDocument* document, int pageSize, QWidget* parent)
    : QWidget(parent),
      m_document(document),
      m_page(pageSize == 7 ? 7 : 5),
      m_layout(ThumbnailStripLayout::forPage(pageSize)) {
    // The strip's size is fixed by the layout for this page size.
    setFixedSize(m_layout.width, ThumbnailStripLayout::kHeight);
    if (m_document == nullptr) {
        return;  // inert: every hint, button and mouse action is ignored
    }
    // The list pages by the same number of entries the strip shows.
    List().SetPageSize(m_page);
    for (int i = 0; i < m_page; ++i) {
        auto* preview = new ThumbnailPreview(i, this);
        preview->setGeometry(toQRect(m_layout.preview(i)));
        connect(preview, &ThumbnailPreview::pressed, this,
                [this](int position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                       QPoint globalPos, quint64 timestamp) {
                    // The press is handled first, so m_menuPath is set before UpdateMenu decides
                    // whether Property is enabled.
                    OnPreviewPressed(position, button, modifiers, timestamp);
                    if (button == Qt::RightButton && m_menu != nullptr) {
                        UpdateMenu();
                        m_menu->popup(globalPos);
                    }
                });
        connect(preview, &ThumbnailPreview::doubleClicked, this,
                &CKroThumbnailView::OnPreviewDoubleClicked);
        m_previews.push_back(preview);
        // Labels are pushed in preview order, so each label vector is indexed by position, like
        // m_previews.
        for (auto* labels : {&m_topLabels, &m_bottomLabels}) {
            auto* label = new QLabel(this);
            label->setAlignment(Qt::AlignCenter);
            label->setGeometry(
                toQRect(labels == &m_topLabels ? m_layout.topLabel(i) : m_layout.bottomLabel(i)));
            labels->push_back(label);
        }
    }
    const char* texts[4] = {"<<", "<", ">>", ">"};
    const char* tips[4] = {"Older page", "One older picture", "Newer page", "One newer picture"};
    // Entry b of each array belongs to the button made from static_cast<Button>(b), so the arrays
    // must follow the Button values.
    for (int b = 0; b < 4; ++b) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromLatin1(texts[b]));
        button->setToolTip(tr(tips[b]));
        button->setGeometry(toQRect(m_layout.button(b)));
        connect(button, &QToolButton::clicked, this,
                [this, b] { OnButton(static_cast<Button>(b)); });
        m_buttons[b] = button;
    }
    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("Select All"), this, &CKroThumbnailView::OnSelectAll);
    m_menu->addAction(QStringLiteral("UnSelect All"), this, &CKroThumbnailView::OnUnselectAll);
    m_jumpTop =
        m_menu->addAction(QStringLiteral("Jump to TOP"), this, &CKroThumbnailView::OnJumpToTop);
    m_jumpEnd =
        m_menu->addAction(QStringLiteral("Jump to END"), this, &CKroThumbnailView::OnJumpToEnd);
    m_menu->addSeparator();
    m_property =
        m_menu->addAction(QStringLiteral("Property"), this, &CKroThumbnailView::OnProperty);

    // ThumbnailMade only locks m_made and posts the UI work, so this callback need not run on the
    // UI thread.
    m_maker = std::make_unique<ThumbnailMaker>(
        [this](const std::string& imagePath) { ThumbnailMade(imagePath); });
    m_progressTimer = new QTimer(this);
    // While a run goes on, its progress is polled every 250 ms.
    m_progressTimer->setInterval(250);
    connect(m_progressTimer, &QTimer::timeout, this, &CKroThumbnailView::WatchThumbnailRun);
    // Set last: until here the view is not ready, and UpdateButtons and the handlers return early.
    m_ready = true;
    UpdateButtons();
    UpdateStatus();
}

CKroThumbnailView::~CKroThumbnailView() {
    if (m_maker) {
        m_maker->Stop();  // joined before the view's members go
    }
}

// Dereferences m_document, so it must not be reached on an inert view.
CKroPathlistControl& CKroThumbnailView::List() const {
    return m_document->GetPathList();
}

ThumbnailPreview* CKroThumbnailView::Preview(int position) const {
    return position >= 0 && position < static_cast<int>(m_previews.size()) ? m_previews[position]
                                                                           : nullptr;
}

QString CKroThumbnailView::TopLabel(int position) const {
    // Labels share the previews' positions, so Preview's range check covers them.
    return Preview(position) ? m_topLabels[position]->text() : QString();
}

QString CKroThumbnailView::BottomLabel(int position) const {
    return Preview(position) ? m_bottomLabels[position]->text() : QString();
}

QToolButton* CKroThumbnailView::PagingButton(Button button) const {
    return m_buttons[button];
}

void CKroThumbnailView::ShowPreviewImage(int position, const Image& picture) {
    if (ThumbnailPreview* preview = Preview(position)) {
        preview->setPicture(toQImage(picture));
    }
}

// Shows the picture held in the given buffer in that pane; nothing happens without a buffer
// control.
void CKroThumbnailView::ShowPreview(short buffer, int pane) {
    if (m_pBufferControl != nullptr) {
        ShowPreviewImage(pane, m_pBufferControl->Fetch(buffer));
    }
}

void CKroThumbnailView::OnUpdateHint(std::uint32_t hint) {
    if (!m_ready) {
        return;
    }
    // kFolderListed reads the folder and refreshes. kFileAdded adds the save path and falls
    // through to kFileReplaced, which takes the list's first index and refreshes.
    switch (hint) {
        case hint::kFolderListed:
            ListFolder();
            Refresh();
            break;
        case hint::kFileAdded:
            // AddSaved's result is clamped at 0 before it becomes the count.
            m_count = std::max(List().AddSaved(m_document->GetSavePath()), 0);
            [[fallthrough]];
        case hint::kFileReplaced:
            m_first = std::max(List().GetFirst(), 0);
            Refresh();
            break;
        case hint::kFilesRemoved:
            // Marked entries are dropped and the marks cleared, then the strip goes to the list's
            // end, the oldest page.
            List().RemoveMarked();
            List().ClearMarks();
            if (m_ready) {
                List().JumpToEnd();
                Refresh();
            }
            break;
        default:
            break;
    }
}

void CKroThumbnailView::ListFolder() {
    const std::string folder = m_document->GetThumbnailFolder();
    CKroPathlistControl& list = List();
    // A new folder is listed in full with only "jpg" entries. The same folder only picks up new
    // entries, and an empty folder is left alone.
    const bool changed = folder != m_lastFolder;
    if (changed) {
        m_lastFolder = folder;
        list.SetFolder(folder);
        list.SetExtension("jpg");
        list.ListAll();
    } else if (!folder.empty()) {
        list.ListNew();
    }
    // A run starts on the parent of the listed folder when making is on, the folder is known, and
    // either the folder changed or no run is going on.
    if (m_makeMissing && !folder.empty() && (changed || !m_maker->IsRunning())) {
        m_maker->Start(std::string(parentOf(list.GetFolder())));
        m_progressTimer->start();
    }
}

void CKroThumbnailView::WatchThumbnailRun() {
    const ThumbnailMaker::Progress progress = m_maker->CurrentProgress();
    const bool running = m_maker->IsRunning();
    // The final poll still emits, with running false, so listeners see the run end.
    if (!running) {
        m_progressTimer->stop();
    }
    emit thumbnailProgress(progress.done, progress.total, running);
}

void CKroThumbnailView::StopMakingThumbnails() {
    if (m_maker) {
        m_maker->Stop();
    }
    // Thumbnails finished before the stop are still added to the list.
    TakeMadeThumbnails();
    if (m_progressTimer->isActive()) {
        // One more poll reports the state after the stop and, once the maker reports no run, stops
        // the timer.
        WatchThumbnailRun();
    }
}

// A name as wide as the label allows: the font shrinks (not below 6 points) rather than the
// label cutting the name off; the whole name is in the tooltip.
void CKroThumbnailView::setFittingText(QLabel* label, const QString& text) {
    // Example: a 9-point name that is too wide is tried at 8.5, 8 and so on, never below 6 points.
    // For a font set in pixels, pointSizeF is -1 and no shrinking happens.
    QFont font = this->font();
    const int width = label->width() - 2;
    while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(text) > width) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    label->setFont(font);
    label->setText(text);
    label->setToolTip(text);
}

// Returns 0 when an entry on the page is missing or cannot be read, leaving the page filled only
// up to that entry. Otherwise it returns 1, including for an empty list.
int CKroThumbnailView::Refresh() {
    if (!m_ready) {
        return 0;
    }
    for (int i = 0; i < m_page; ++i) {
        m_topLabels[i]->clear();
        m_bottomLabels[i]->clear();
    }
    CKroPathlistControl& list = List();
    m_count = std::max(list.GetCount(), 0);
    m_first = list.GetFirst();
    int result = 1;
    int filled = 0;
    if (m_count >= 1) {
        // Declared in this order, the loading flag drops before the load path is put back. This
        // holds on every exit from this block, including the breaks.
        const LoadPathScope loadPath(m_document);
        const PreviewLoadingScope loading(m_document);
        for (int position = 0; position < m_page && m_first + position < m_count; ++position) {
            const std::string path = list.GetPath(position);
            std::error_code ec;
            // The error_code overload keeps a filesystem failure from throwing; the failure counts
            // as a missing file.
            if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
                result = 0;
                break;
            }
            m_document->SetLoadPath(path);
            // Cleared for each entry, so HasPendingError below refers only to this load.
            m_document->ClearPendingError();
            ThumbnailPreview* preview = m_previews[position];
            std::string modeText;
            int loaded = 0;
            // A loader, when set, is called with the position and returns nonzero on success; the
            // mode text is then read from the file's EXIF.
            if (m_loader) {
                loaded = m_loader(position);
                if (loaded != 0) {
                    modeText = readExifModeText(path);
                }
            } else {
                ThumbnailPicture picture = readThumbnail(path);
                if (picture.ok()) {
                    preview->setPicture(toQImage(picture.image));
                    modeText = picture.texts.modeText;
                    loaded = 1;
                }
            }
            if (loaded == 0 || m_document->HasPendingError()) {
                emit errorRaised(kErrorCode, kUnreadableSubCode);
                result = 0;
                break;
            }
            std::string image = list.GetImagePath(position);
            // The label names the picture; without an image path it comes from the thumbnail's own
            // name minus its last character.
            std::string base(baseNameOf(image.empty() ? path : image));
            if (image.empty() && !base.empty()) {
                base.pop_back();  // the thumbnail's letter
            }
            setFittingText(m_topLabels[position], fromUtf8(thumbnailTopLabel(base)));
            m_bottomLabels[position]->setText(fromUtf8(modeTextSecondField(modeText)));
            preview->setChecked(list.IsChecked(position, 0) != 0);
            // filled counts the leading positions that hold a picture.
            filled = position + 1;
        }
    }
    for (int position = filled; position < m_page; ++position) {
        m_previews[position]->clearPicture();
    }
    PlacePreviews(filled);
    ShowCurrent();
    UpdateButtons();
    UpdateStatus();
    return result;
}

void CKroThumbnailView::PlacePreviews(int filled) {
    for (int position = 0; position < m_page; ++position) {
        // Filled previews take the right-hand slots and empty ones the left. Example with a page
        // of 5 and 3 filled: positions 0, 1 and 2 go to slots 2, 3 and 4, and positions 3 and 4 go
        // to slots 0 and 1.
        const int slot = position < filled ? m_page - filled + position : position - filled;
        m_previews[position]->setGeometry(toQRect(m_layout.preview(slot)));
        m_topLabels[position]->setGeometry(toQRect(m_layout.topLabel(slot)));
        m_bottomLabels[position]->setGeometry(toQRect(m_layout.bottomLabel(slot)));
    }
}

void CKroThumbnailView::SetCurrentPicture(const std::string& imagePath) {
    // Normalised lexically, so "a/./b.jpg" and "a/b.jpg" compare equal in ShowCurrent.
    m_current = imagePath.empty() ? std::string()
                                  : std::filesystem::path(imagePath).lexically_normal().string();
    if (m_ready) {
        ShowCurrent();
    }
}

void CKroThumbnailView::ShowCurrent() {
    CKroPathlistControl& list = List();
    for (int position = 0; position < m_page; ++position) {
        ThumbnailPreview* preview = m_previews[position];
        // Only a preview with a picture whose normalised image path equals m_current is marked; an
        // empty m_current marks none.
        preview->setCurrent(
            !m_current.empty() && preview->hasPicture() &&
            std::filesystem::path(list.GetImagePath(position)).lexically_normal().string() ==
                m_current);
    }
}

void CKroThumbnailView::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (!m_ready) {
        return;
    }
    // Angles add up across events and the remainder is kept, so two events of 60 make one step of
    // 120. Division truncates toward zero, so −130 gives one step back and keeps −10.
    m_wheelAngle += event->angleDelta().y();
    const int steps = m_wheelAngle / QWheelEvent::DefaultDeltasPerStep;
    m_wheelAngle -= steps * QWheelEvent::DefaultDeltasPerStep;
    // Turning away from the user goes to older pictures, like the "<" button.
    const Button button = steps < 0 ? kPreviousOne : kNextOne;
    // Moving stops early once the button is disabled at the list's limit.
    for (int i = 0; i < std::abs(steps) && m_buttons[button]->isEnabled(); ++i) {
        OnButton(button);
    }
}

void CKroThumbnailView::UpdateButtons() {
    if (!m_ready) {
        return;
    }
    const int count = List().GetCount();
    const int first = List().GetFirst();
    // Example with 12 entries and a page of 5: at first 0 only the next buttons are enabled, and
    // at first 7 only the previous ones. With 5 or fewer entries all four are off.
    const bool paging = count > m_page;
    const bool olderExist = paging && first + m_page < count;
    const bool newerExist = paging && first > 0;
    m_buttons[kNextPage]->setEnabled(olderExist);
    m_buttons[kNextOne]->setEnabled(olderExist);
    m_buttons[kPreviousPage]->setEnabled(newerExist);
    m_buttons[kPreviousOne]->setEnabled(newerExist);
}

void CKroThumbnailView::UpdateStatus() {
    const CKroPathlistControl& list = List();
    m_status = fromUtf8(
        thumbnailStatusText(list.GetCount(), list.GetFirst(), m_page, list.CheckedCount()));
    emit statusTextChanged(m_status);
}

// Controls are disabled and the wait cursor is shown during the move. If the refresh finds an
// entry gone, the folder is listed again and the page refreshed once more.
int CKroThumbnailView::PageTo(int (CKroPathlistControl::*move)()) {
    emit controlsEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    (List().*move)();
    int result = Refresh();
    if (result == 0) {
        // A thumbnail vanished under the page: read the folder again.
        List().ListAll();
        result = Refresh();
    }
    QApplication::restoreOverrideCursor();
    emit controlsEnabled(true);
    return result;
}

void CKroThumbnailView::OnButton(Button button) {
    if (!m_ready) {
        return;
    }
    switch (button) {
        case kNextPage:
            PageTo(&CKroPathlistControl::NextPage);
            break;
        case kNextOne:
            PageTo(&CKroPathlistControl::NextOne);
            break;
        case kPreviousPage:
            PageTo(&CKroPathlistControl::PreviousPage);
            break;
        case kPreviousOne:
            PageTo(&CKroPathlistControl::PreviousOne);
            break;
    }
}

void CKroThumbnailView::ShowChecks() {
    for (int position = 0; position < m_page; ++position) {
        // Only previews holding a picture take their entry's check.
        if (m_previews[position]->hasPicture()) {
            m_previews[position]->setChecked(List().IsChecked(position, 0) != 0);
        }
    }
}

void CKroThumbnailView::OnSelectAll() {
    if (!m_ready) {
        return;
    }
    List().SetAllChecked(1);
    ShowChecks();
    UpdateStatus();
}

void CKroThumbnailView::OnUnselectAll() {
    if (!m_ready) {
        return;
    }
    List().SetAllChecked(0);
    ShowChecks();
    UpdateStatus();
}

// The list is kept newest first but the strip shows the oldest at the left, numbered from 1:
// TOP is the oldest page (the list's end), END the newest (the list's top).
void CKroThumbnailView::OnJumpToTop() {
    if (!m_ready) {
        return;
    }
    List().JumpToEnd();
    Refresh();
}

void CKroThumbnailView::OnJumpToEnd() {
    if (!m_ready) {
        return;
    }
    List().JumpToTop();
    Refresh();
}

void CKroThumbnailView::UpdateMenu() {
    // What cannot act is greyed out rather than doing nothing: a jump needs more pictures
    // than a page, Property a picture under the pointer.
    const int count = List().GetCount();
    const int first = List().GetFirst();
    // The same conditions as the paging buttons in UpdateButtons.
    m_jumpTop->setEnabled(count > m_page && first + m_page < count);
    m_jumpEnd->setEnabled(count > m_page && first > 0);
    m_property->setEnabled(!m_menuPath.empty());
}

void CKroThumbnailView::OnProperty() {
    if (!m_ready) {
        return;
    }
    // Emits the image path captured by the last right press.
    emit propertyRequested(fromUtf8(m_menuPath));
}

void CKroThumbnailView::AnchorCheck() {
    // Indices move when entries are added, removed or reordered: an anchor from before such a
    // change would check the wrong range.
    if (m_anchor >= 0 && m_anchorGeneration != List().GetGeneration()) {
        m_anchor = -1;
    }
}

void CKroThumbnailView::OnPreviewPressed(int position, Qt::MouseButton button,
                                         Qt::KeyboardModifiers modifiers, quint64 timestamp) {
    ThumbnailPreview* preview = Preview(position);
    if (!m_ready || preview == nullptr) {
        return;
    }
    CKroPathlistControl& list = List();
    // A slot counts only when it shows a picture and its entry has a path.
    const bool filled = preview->hasPicture() && !list.GetPath(position).empty();
    if (button == Qt::RightButton) {
        // A right press only records the path for the menu; an empty slot records none.
        m_menuPath = filled ? list.GetImagePath(position) : std::string();
        return;
    }
    if (button != Qt::LeftButton || !filled) {
        return;
    }
    AnchorCheck();
    // Checks here use the list index with second argument 1, where Refresh and ShowChecks pass the
    // page position with 0.
    const int index = list.GetFirst() + position;
    // The last two left presses are kept, each with its check state from before, so the double
    // click can undo them.
    m_presses[0] = m_presses[1];
    m_presses[1] = {index, list.IsChecked(index, 1) != 0, list.GetGeneration(), timestamp};
    // Unchecking never touches the anchor. Checking with Shift and an anchor checks the whole
    // range between them, both ends included, and keeps the anchor: anchor 3 and a Shift press at
    // 7 check 3 to 7. Shift without an anchor checks only this entry. A plain press makes the
    // entry the anchor.
    if (list.IsChecked(index, 1) != 0) {
        list.SetChecked(0, index, 1);
        preview->setChecked(false);
    } else {
        list.SetChecked(1, index, 1);
        preview->setChecked(true);
        if ((modifiers & Qt::ShiftModifier) && m_anchor >= 0) {
            for (int i = std::min(m_anchor, index); i <= std::max(m_anchor, index); ++i) {
                list.SetChecked(1, i, 1);
            }
            ShowChecks();
        } else if (!(modifiers & Qt::ShiftModifier)) {
            m_anchor = index;
            m_anchorGeneration = list.GetGeneration();
        }
    }
    UpdateStatus();
}

void CKroThumbnailView::OnPreviewDoubleClicked(int position, quint64 timestamp) {
    ThumbnailPreview* preview = Preview(position);
    if (!m_ready || preview == nullptr || !preview->hasPicture()) {
        return;
    }
    CKroPathlistControl& list = List();
    const int index = list.GetFirst() + position;
    if (index < 0 || index >= list.GetCount()) {
        return;
    }
    // The presses of the double click toggled the check (once, or twice where the second press
    // is delivered too): put back the state from before the first of them.
    bool checked = list.IsChecked(index, 1) != 0;
    const std::uint64_t generation = list.GetGeneration();
    const quint64 interval = static_cast<quint64>(QApplication::doubleClickInterval());
    const auto partOfIt = [&](const Press& press) {
        // The order check keeps the unsigned subtraction from wrapping; a zero timestamp on either
        // side counts as matching.
        return press.index == index && press.generation == generation &&
               (timestamp == 0 || press.timestamp == 0 ||
                (timestamp >= press.timestamp && timestamp - press.timestamp <= interval));
    };
    if (partOfIt(m_presses[1])) {
        // Example: an unchecked entry checked by the first press and unchecked by the second ends
        // unchecked, the state before the first press. When only the last press matches, its own
        // earlier state is used.
        checked = partOfIt(m_presses[0]) ? m_presses[0].checkedBefore : m_presses[1].checkedBefore;
    }
    // The presses are forgotten so a later double click cannot reuse them.
    m_presses[0] = m_presses[1] = Press{};
    list.SetChecked(checked ? 1 : 0, index, 1);
    preview->setChecked(checked);
    UpdateStatus();
    const std::string image = list.GetImagePath(position);
    // The load path is set to the picture before the view asks to open it.
    m_document->SetLoadPath(image);
    emit openRequested(fromUtf8(image));
}

void CKroThumbnailView::ThumbnailMade(const std::string& imagePath) {
    bool first = false;
    {
        // m_made is shared with TakeMadeThumbnails on the UI thread and is only touched under
        // m_madeMutex.
        std::lock_guard lock(m_madeMutex);
        first = m_made.empty();
        m_made.push_back(imagePath);
    }
    // Only the path that finds m_made empty posts; later paths join the batch that the post will
    // take.
    if (first) {
        postToUi(this, [this] { TakeMadeThumbnails(); });
    }
}

void CKroThumbnailView::TakeMadeThumbnails() {
    std::vector<std::string> made;
    {
        std::lock_guard lock(m_madeMutex);
        // Swapped under the lock and processed outside it, so the maker is not held up by the list
        // work.
        made.swap(m_made);
    }
    if (made.empty() || !m_ready) {
        return;
    }
    const int before = List().GetCount();
    for (const std::string& path : made) {
        List().AddSaved(path, false);
    }
    // Paths that do not grow the list cause no refresh and no signal.
    const int added = List().GetCount() - before;
    if (added > 0) {
        Refresh();
        emit thumbnailsAdded(added);
    }
}

void CKroThumbnailView::WaitForThumbnails() {
    if (m_maker) {
        // Waits for the run and takes its results at once, instead of waiting for a posted call.
        m_maker->Wait();
    }
    TakeMadeThumbnails();
}

void CKroThumbnailView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const int x : m_layout.separators()) {
        // Each separator is a light line with a dark one to its right.
        painter.setPen(QColor(240, 240, 240));
        painter.drawLine(x, 0, x, height() - 1);
        painter.setPen(QColor(130, 130, 130));
        painter.drawLine(x + 1, 0, x + 1, height() - 1);
    }
}

}  // namespace lumo
