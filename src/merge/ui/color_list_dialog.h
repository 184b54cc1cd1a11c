#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "merge/color_table.h"

class QTableWidget;

namespace lumo {

// "Merge Color List": the dye table (the user's ColorTable.csv, read anew each time, or the
// built-in dyes) in a grid of names and colours. OK answers the current row's entry.
class ColorListDialog : public QDialog {
    Q_OBJECT

public:
    ColorListDialog(const std::string& tablePath, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }
    const ColorTable& table() const { return table_; }
    // The entry of the current row; empty when there is none.
    std::optional<ColorTableEntry> choice() const;

private:
    ColorTable table_;
    QTableWidget* grid_;
};

}  // namespace lumo
