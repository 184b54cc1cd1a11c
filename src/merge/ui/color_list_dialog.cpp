/*
 * Shows the dye table loaded from the given path as a read-only grid with one selectable row per
 * entry: a name column and a swatch column painted from the entry's hue. Grid rows and table
 * entries share indices, so choice maps the current row straight back to its entry.
 */
#include "merge/ui/color_list_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "imaging/hls_color.h"

namespace lumo {

ColorListDialog::ColorListDialog(const std::string& tablePath, QWidget* parent)
    : QDialog(parent), table_(loadColorTable(tablePath)), grid_(new QTableWidget(this)) {
    setWindowTitle(QStringLiteral("Merge Color List"));
    const int rows = static_cast<int>(table_.size());
    grid_->setColumnCount(2);
    grid_->setRowCount(rows);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Color")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < rows; ++row) {
        const ColorTableEntry& entry = table_[static_cast<std::size_t>(row)];
        // Row headers count from 1 while table indices count from 0.
        grid_->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row + 1)));
        grid_->setItem(
            row, 0, new QTableWidgetItem(QStringLiteral(" ") + QString::fromStdString(entry.name)));
        // The swatch cell holds only spaces; its colour is the cell background.
        auto* swatch = new QTableWidgetItem(QStringLiteral("  "));
        const Rgb c = hueColor(entry.hue);
        swatch->setBackground(QColor(c.red, c.green, c.blue));
        grid_->setItem(row, 1, swatch);
    }
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    grid_->setColumnWidth(1, 50);
    // Starting on the first row lets OK answer an entry without a click. An empty table leaves no
    // current row, so choice answers nothing.
    if (rows > 0) {
        grid_->setCurrentCell(0, 0);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(buttons);
    resize(360, 420);
}

std::optional<ColorTableEntry> ColorListDialog::choice() const {
    const int row = grid_->currentRow();
    // Covers no current row (-1) as well as any row past the table.
    if (row < 0 || row >= static_cast<int>(table_.size())) {
        return std::nullopt;
    }
    return table_[static_cast<std::size_t>(row)];
}

}  // namespace lumo
