#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace lumo {

// The merge dialog's thumbnail strip: the library's pictures oldest at the left, one page at a
// time, paged with "<<", "<", ">", ">>"; a double click asks for the picture to be loaded.
class MergeStrip : public QWidget {
    Q_OBJECT

public:
    enum Button { kPreviousPage, kPreviousOne, kNextOne, kNextPage };  // <<, <, >, >>
    static constexpr int kThumbWidth = 68;
    static constexpr int kThumbHeight = 66;
    static constexpr int kBandHeight = 15;

    // thumbnails: the library's thumbnail files, newest first.
    MergeStrip(std::function<std::vector<std::string>()> thumbnails, QWidget* parent = nullptr);

    // Pictures per page, from the list's width.
    int pageSize() const;
    int first() const { return first_; }
    // Lists the page at `first` (held within the list); showNewest moves to the newest page.
    void fill(int first);
    void showNewest();
    void page(Button button);

    QListWidget* list() const { return list_; }
    QToolButton* button(Button which) const { return buttons_[which]; }
    // The picture of a listed item; empty when it no longer exists.
    std::string imagePathOf(const QListWidgetItem* item) const;

signals:
    void pictureChosen(const QString& imagePath);

private:
    std::function<std::vector<std::string>()> thumbnails_;
    std::vector<std::string> listed_;  // newest first, as of the last fill
    QListWidget* list_;
    QToolButton* buttons_[4] = {};
    int first_ = 0;
};

}  // namespace lumo
