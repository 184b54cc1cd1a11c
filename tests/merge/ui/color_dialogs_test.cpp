/*
 * Drives the colour dialogs and the channel page's colour list through their public widgets and
 * replaceable callbacks, so no modal dialog or message box opens during a test. Each dialog gets a
 * colour-table path that does not exist and falls back to its built-in dye list; one test writes
 * its own CSV to show that a user file takes their place. Messages are captured by replacing
 * showMessage. The channel-page test answers for the user by replacing askNewColor, askOverwrite
 * and askModifyColor.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "merge/color_position.h"
#include "merge/ui/channel_page.h"
#include "merge/ui/color_add_dialog.h"
#include "merge/ui/color_label.h"
#include "merge/ui/color_list_dialog.h"
#include "merge/ui/color_modify_dialog.h"

namespace lumo {
namespace {

// No file exists at this path, so every dialog built with it uses the built-in entries.
const std::string kNoTable = "/no/such/folder/ColorTable.csv";

TEST(ColorListDialogTest, BuiltInDyesOrTheUsersFile) {
    ColorListDialog builtIn(kNoTable);
    QTableWidget* grid = builtIn.grid();
    ASSERT_EQ(grid->rowCount(), 50);
    EXPECT_EQ(grid->verticalHeaderItem(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(grid->verticalHeaderItem(49)->text(), QStringLiteral("50"));
    EXPECT_EQ(grid->item(28, 0)->text(), QStringLiteral(" FITC"));
    // Row 28 is FITC, whose hue 68 is drawn as the RGB colour 77,255,0. The add dialog below
    // reports the same colour after taking FITC from the list.
    EXPECT_EQ(grid->item(28, 1)->background().color(), QColor(77, 255, 0));
    grid->setCurrentCell(28, 1);
    // choice() returns the current row as a name and a hue. The grid text has a leading space that
    // the returned name does not.
    EXPECT_EQ(builtIn.choice(), (ColorTableEntry{"FITC", 68}));

    const auto path = std::filesystem::path(::testing::TempDir()) / "ColorTable.csv";
    // The lines end in CRLF and the last line has no ending. Both rows still load and replace all
    // 50 built-in ones.
    std::ofstream(path, std::ios::binary) << "Mine,10\r\nYours,200";
    ColorListDialog mine(path.string());
    ASSERT_EQ(mine.grid()->rowCount(), 2);
    EXPECT_EQ(mine.grid()->item(1, 0)->text(), QStringLiteral(" Yours"));
}

// Collects message texts in place of the dialog's message box; the second argument is ignored.
struct Messages {
    QStringList texts;
    void attach(HueDialog& dialog) {
        dialog.showMessage = [this](const QString& text, const QString&) { texts << text; };
    }
};

TEST(ColorAddDialogTest, HueFollowsSliderEditAndList) {
    ColorAddDialog dialog(kNoTable);
    Messages messages;
    messages.attach(dialog);
    dialog.show();
    EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("NewColorName"));
    EXPECT_EQ(dialog.hueEdit()->text(), QStringLiteral("80"));
    EXPECT_EQ(dialog.swatch()->color(), (Rgb{0, 255, 0}));
    EXPECT_EQ(dialog.strip()->kind(), ColorLabel::Kind::HueStrip);

    // The slider, the hue edit and the swatch stay in step in both directions. Here the slider
    // drives the text (hue 20 is 255,128,0); below, the text drives the slider.
    dialog.slider()->setValue(20);
    EXPECT_EQ(dialog.hueEdit()->text(), QStringLiteral("20"));
    EXPECT_EQ(dialog.swatch()->color(), (Rgb{255, 128, 0}));

    // Enter in the hue edit takes the hue and keeps the dialog open; a hue out of range is
    // refused with the range named.
    dialog.hueEdit()->setFocus();
    dialog.hueEdit()->setText(QStringLiteral("160"));
    QTest::keyClick(dialog.hueEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.slider()->value(), 160);
    EXPECT_TRUE(dialog.isVisible());
    // 300 is outside the hue range. The slider keeps 160, and the single message names the upper
    // bound, 240.
    dialog.hueEdit()->setText(QStringLiteral("300"));
    QTest::keyClick(dialog.hueEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.slider()->value(), 160);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("240")));

    // chooseFromList replaces the list dialog. The List button then copies both the entry's name
    // and its hue into the dialog.
    dialog.chooseFromList = [] { return ColorTableEntry{"FITC", 68}; };
    QTest::mouseClick(dialog.listButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("FITC"));
    EXPECT_EQ(dialog.slider()->value(), 68);

    EXPECT_EQ(dialog.nameEdit()->maxLength(), 30);
    dialog.nameEdit()->clear();
    // OK with an empty name shows a message and leaves the dialog open, with its result still
    // Rejected.
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(messages.texts.value(1), QStringLiteral("Color Name failed."));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.isVisible());

    dialog.nameEdit()->setText(QStringLiteral("Mine"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.name(), QStringLiteral("Mine"));
    // The colour comes from the hue of 68 taken from the list, not from the name.
    EXPECT_EQ(dialog.color(), (Rgb{77, 255, 0}));
}

TEST(ColorModifyDialogTest, PresetsKeepTheirColourGreysHaveNoHue) {
    {
        // The third argument enables Delete and the fourth marks a preset. A preset has its hue
        // controls, List and Delete switched off, and white gets a plain strip instead of the hue
        // strip.
        ColorModifyDialog white(QStringLiteral("White"), {255, 255, 255}, false, true, kNoTable);
        EXPECT_FALSE(white.slider()->isEnabled());
        EXPECT_FALSE(white.hueEdit()->isEnabled());
        EXPECT_FALSE(white.listButton()->isEnabled());
        EXPECT_FALSE(white.deleteButton()->isEnabled());
        EXPECT_EQ(white.strip()->kind(), ColorLabel::Kind::White);
        white.confirm();
        EXPECT_EQ(white.color(), (Rgb{255, 255, 255}));
    }
    {
        // A preset keeps its colour on confirm but may still be renamed.
        ColorModifyDialog red(QStringLiteral("Red"), {255, 0, 0}, false, true, kNoTable);
        EXPECT_FALSE(red.slider()->isEnabled());
        EXPECT_TRUE(red.nameEdit()->isEnabled());
        red.nameEdit()->setText(QStringLiteral("Crimson"));
        red.confirm();
        EXPECT_EQ(red.result(), QDialog::Accepted);
        EXPECT_EQ(red.name(), QStringLiteral("Crimson"));
        EXPECT_EQ(red.color(), (Rgb{255, 0, 0}));
    }
    // A deletable user entry opens with its hue, 68, on the slider.
    ColorModifyDialog mine(QStringLiteral("Mine"), hueColor(68), true, false, kNoTable);
    Messages messages;
    messages.attach(mine);
    EXPECT_EQ(mine.slider()->value(), 68);
    EXPECT_TRUE(mine.deleteButton()->isEnabled());
    mine.nameEdit()->clear();
    // Delete checks the name first. With an empty name it shows the same message, does not mark a
    // delete and does not close the dialog.
    mine.requestDelete();
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Color Name failed.")});
    EXPECT_FALSE(mine.deleteRequested());
    EXPECT_EQ(mine.result(), QDialog::Rejected);
    mine.nameEdit()->setText(QStringLiteral("Mine"));
    mine.slider()->setValue(20);
    mine.confirm();
    EXPECT_EQ(mine.color(), (Rgb{255, 128, 0}));
}

TEST(ChannelPageColorsTest, NewModifyAndDeleteEntries) {
    // The first channel page starts with four colours followed by New, on the colour shown as 255,
    // 0,  0 at slider position 5.
    ChannelPage page(0, MergeMode::MergeChannel, kNoTable);
    QComboBox* list = page.colorList();
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->itemText(4), QStringLiteral("New"));
    EXPECT_EQ(page.colorSlider()->value(), 5);
    EXPECT_EQ(page.colorText()->text(), QStringLiteral("255,  0,  0"));

    page.askNewColor = [] { return ChannelPage::NamedColor{QStringLiteral("FITC"), hueColor(68)}; };
    // Choosing New (index 4) calls askNewColor. The colour is inserted before New and selected,
    // and its slider position is 73 for hue 68 (25 for hue 20 below).
    page.chooseColorEntry(4);
    EXPECT_EQ(list->count(), 6);
    EXPECT_EQ(list->currentIndex(), 4);
    EXPECT_EQ(list->currentText(), QStringLiteral("FITC"));
    EXPECT_EQ(page.colorSlider()->value(), 73);
    EXPECT_EQ(page.settings().colorPosition, 73);

    // The same name again: replaced in place when the user agrees, else the first entry.
    page.askNewColor = [] { return ChannelPage::NamedColor{QStringLiteral("FITC"), hueColor(20)}; };
    page.askOverwrite = [](const QString&) { return false; };
    // New is now at index 5. A name already in the list goes to askOverwrite; a refusal leaves the
    // count at six and selects index 0.
    page.chooseColorEntry(5);
    EXPECT_EQ(list->count(), 6);
    EXPECT_EQ(list->currentIndex(), 0);
    page.askOverwrite = [](const QString&) { return true; };
    // Agreeing replaces FITC in place at index 4 with hue 20, which is position 25.
    page.chooseColorEntry(5);
    EXPECT_EQ(list->count(), 6);
    EXPECT_EQ(list->currentIndex(), 4);
    EXPECT_EQ(page.colorSlider()->value(), 25);

    page.askNewColor = [] { return std::optional<ChannelPage::NamedColor>(); };
    // A cancelled New returns no colour and selects index 0 again.
    page.chooseColorEntry(5);
    EXPECT_EQ(list->currentIndex(), 0);

    // The colour button: presets may not be deleted; other entries may.
    bool fixedSeen = false;
    // The last field of ModifiedColor asks for deletion. On the preset at index 0 the page ignores
    // it; on FITC at index 4 it removes the entry and selects index 3, shown as Gray Scale.
    page.askModifyColor = [&](const QString&, Rgb colour, bool mayDelete, bool fixed) {
        fixedSeen = fixed && !mayDelete;
        return ChannelPage::ModifiedColor{QStringLiteral("x"), colour, true};
    };
    page.modifyColorEntry();
    EXPECT_TRUE(fixedSeen);
    EXPECT_EQ(list->count(), 6);  // a preset stays
    list->setCurrentIndex(4);
    page.modifyColorEntry();
    EXPECT_EQ(list->count(), 5);
    EXPECT_EQ(list->currentIndex(), 3);
    EXPECT_EQ(page.colorText()->text(), QStringLiteral("Gray Scale"));
}

}  // namespace
}  // namespace lumo
