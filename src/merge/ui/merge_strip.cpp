/*
 * Builds the merge dialog's thumbnail strip: a non-wrapping icon list between four paging buttons,
 * filled one page at a time from the thumbnail file list that the supplied function returns. fill
 * re-reads the whole list and lets StripPaging settle the first index, the visible indices and
 * which buttons are enabled. It then draws each readable thumbnail with a name band on top. Each
 * item stores its index into listed_, so a double click leads back through imagePathOf to a
 * thumbnail file and then to its picture path. page() steps from first_ and listed_ as the last
 * fill left them.
 */
#include "merge/ui/merge_strip.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <limits>

#include "base/file_path.h"
#include "imaging/ui/qimage_convert.h"
#include "library/thumbnail_codec.h"
#include "library/thumbnail_name.h"
#include "library/thumbnail_texts.h"
#include "merge/strip_paging.h"

namespace lumo {
namespace {

// The picture area under the name band: 66 - 15 = 51 rows.
constexpr int kPictureHeight = MergeStrip::kThumbHeight - MergeStrip::kBandHeight;
// Each grid cell is 80 pixels wide, 12 more than a thumbnail; pageSize divides the viewport by
// this.
constexpr int kGridWidth = MergeStrip::kThumbWidth + 12;

// Fills the whole thumbnail with the band colour and stretches the picture, ignoring aspect, into
// the rows below the band; the name is then drawn in black inside the band.
QImage labelledThumbnail(const QImage& picture, const QString& name, const QColor& band,
                         const QFont& font) {
    QImage out(MergeStrip::kThumbWidth, MergeStrip::kThumbHeight, QImage::Format_RGB32);
    out.fill(band);
    QPainter painter(&out);
    painter.drawImage(QRect(0, MergeStrip::kBandHeight, MergeStrip::kThumbWidth, kPictureHeight),
                      picture.scaled(MergeStrip::kThumbWidth, kPictureHeight, Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int textWidth = painter.fontMetrics().horizontalAdvance(name);
    // A long name shows its end, where names differ.
    const int align = textWidth < MergeStrip::kThumbWidth + 1 ? Qt::AlignHCenter : Qt::AlignRight;
    painter.drawText(QRect(0, 0, MergeStrip::kThumbWidth, MergeStrip::kBandHeight),
                     align | Qt::AlignVCenter, name);
    return out;
}

}  // namespace

MergeStrip::MergeStrip(std::function<std::vector<std::string>()> thumbnails, QWidget* parent)
    : QWidget(parent), thumbnails_(std::move(thumbnails)), list_(new QListWidget(this)) {
    list_->setViewMode(QListView::IconMode);
    list_->setFlow(QListView::LeftToRight);
    list_->setWrapping(false);
    list_->setMovement(QListView::Static);
    list_->setIconSize(QSize(kThumbWidth, kThumbHeight));
    // The cell is 30 pixels taller than the icon, leaving room for the item's mode text under it.
    list_->setGridSize(QSize(kGridWidth, kThumbHeight + 30));
    // Scroll bars stay off because moving through the list is done only by the four buttons.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const char* texts[4] = {"<<", "<", ">", ">>"};
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int k = 0; k < 4; ++k) {
        buttons_[k] = new QToolButton(this);
        buttons_[k]->setText(QString::fromLatin1(texts[k]));
        buttons_[k]->setFixedWidth(20);
        buttons_[k]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // k follows the Button enum order, which the texts array matches, so each button pages in
        // its own direction.
        connect(buttons_[k], &QToolButton::clicked, this,
                [this, k] { page(static_cast<Button>(k)); });
    }
    // Laid out as << < list > >>, not in creation order.
    row->addWidget(buttons_[kPreviousPage]);
    row->addWidget(buttons_[kPreviousOne]);
    row->addWidget(list_, 1);
    row->addWidget(buttons_[kNextOne]);
    row->addWidget(buttons_[kNextPage]);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // An empty path, when the thumbnail no longer leads to a picture, emits nothing.
        const std::string path = imagePathOf(item);
        if (!path.empty()) {
            emit pictureChosen(QString::fromStdString(path));
        }
    });
}

int MergeStrip::pageSize() const {
    // At least 1, so a list not yet laid out still shows one picture; a 400-pixel viewport gives
    // 5.
    return std::max(1, list_->viewport()->width() / kGridWidth);
}

std::string MergeStrip::imagePathOf(const QListWidgetItem* item) const {
    // A null item, or an index outside the list of the last fill, yields an empty path.
    const int index = item != nullptr ? item->data(Qt::UserRole).toInt() : -1;
    if (index < 0 || index >= static_cast<int>(listed_.size())) {
        return {};
    }
    return imageForThumbnail(listed_[static_cast<std::size_t>(index)]).value_or(std::string());
}

void MergeStrip::fill(int first) {
    // The list is fetched anew on every fill, so newly saved thumbnails appear; with no function
    // the strip is empty.
    listed_ = thumbnails_ ? thumbnails_() : std::vector<std::string>();
    const StripPaging paging(static_cast<int>(listed_.size()), pageSize(), first);
    // The settled start, not the requested one, is kept for later paging.
    first_ = paging.first();
    buttons_[kPreviousPage]->setEnabled(paging.canGoBack());
    buttons_[kPreviousOne]->setEnabled(paging.canGoBack());
    buttons_[kNextOne]->setEnabled(paging.canGoOn());
    buttons_[kNextPage]->setEnabled(paging.canGoOn());
    list_->clear();
    // The band takes the list's base colour, so it blends with the list background.
    const QColor band = list_->palette().base().color();
    for (int index : paging.visibleIndices()) {
        const std::string& thumbnail = listed_[static_cast<std::size_t>(index)];
        const ThumbnailPicture picture = readThumbnail(thumbnail);
        // Unreadable thumbnails are skipped, so a page can show fewer items than pageSize.
        if (!picture.ok()) {
            continue;
        }
        const std::optional<std::string> image = imageForThumbnail(thumbnail);
        // A thumbnail without a picture gets an empty name band.
        const QString name =
            image ? QString::fromStdString(std::string(baseNameOf(*image))) : QString();
        auto* item = new QListWidgetItem(
            QIcon(
                QPixmap::fromImage(labelledThumbnail(toQImage(picture.image), name, band, font()))),
            QString::fromStdString(modeTextSecondField(picture.texts.modeText)));
        // The index into listed_ is stored rather than the row, because skipped thumbnails make
        // rows and indices differ.
        item->setData(Qt::UserRole, index);
        list_->addItem(item);
    }
}

void MergeStrip::showNewest() {
    fill(std::numeric_limits<int>::max());  // held to the newest page, never before the oldest
}

void MergeStrip::page(Button button) {
    // Starts from the count of the last fill; fill then re-reads the list and settles the new
    // start against the current count.
    StripPaging paging(static_cast<int>(listed_.size()), pageSize(), first_);
    switch (button) {
        case kPreviousPage:
            paging.previousPage();
            break;
        case kPreviousOne:
            paging.previousOne();
            break;
        case kNextOne:
            paging.nextOne();
            break;
        case kNextPage:
            paging.nextPage();
            break;
    }
    fill(paging.first());
}

}  // namespace lumo
