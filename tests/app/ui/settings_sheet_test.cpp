// The settings sheet driven as a user drives it: clicks, typing and list choices reach the
// settings through the control panel.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include "app/ui/control_panel.h"
#include "app/ui/settings/limited_spin_box.h"
#include "app/ui/settings/live_page.h"
#include "app/ui/settings/option_page.h"
#include "app/ui/settings/photo_page.h"
#include "app/ui/settings/save_page.h"
#include "app/ui/settings/settings_sheet.h"
#include "app/ui/settings/timer_page.h"
#include "panel_fixture.h"
#include "process/rgb_tables.h"
#include "support/combo_choice.h"

namespace lumo {
namespace {

using testing_support::PanelTest;

using testing_support::choose;

// Selecting everything first makes the typed text replace the whole value instead of being added
// to it; the overload below does the same for a line edit, which shares no selectAll base with a
// spin box.
void type(QAbstractSpinBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

class SettingsSheetTest : public PanelTest {
protected:
    // makePanel runs on every call, so each test takes the sheet once and keeps the reference.
    CKroPropertySheet& sheet() {
        makePanel();
        return *panel_->settingsSheet();
    }
};

TEST_F(SettingsSheetTest, EveryPageIsReachableAndShowsTheSettings) {
    doc_->m_FileFormat = 3;
    doc_->m_AutoSave = 1;
    doc_->m_Flip = 1;
    doc_->m_TotalShots = 7;
    doc_->m_ResizeSave = 1;
    doc_->m_ResizeSaveSize = 2;
    // The document fields are set before the panel is made, so the pages show them from the start.
    CKroPropertySheet& s = sheet();
    ASSERT_EQ(s.count(), 5);
    const char* const captions[] = {"Photo", "Save", "Live", "Timer", "Option"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.tabText(i), QString::fromLatin1(captions[i]));
        s.setCurrentIndex(i);
        EXPECT_TRUE(s.currentWidget()->isVisible());
    }
    // m_FileFormat 3 shows as "Bitmap", and m_ResizeSaveSize 2 shows as "25%".
    EXPECT_EQ(s.photoPage()->formatList()->currentText(), QStringLiteral("Bitmap"));
    EXPECT_TRUE(s.photoPage()->autoSaveBox()->isChecked());
    EXPECT_TRUE(s.livePage()->flipBox()->isChecked());
    EXPECT_EQ(s.timerPage()->shotsBox()->value(), 7);
    EXPECT_TRUE(s.optionPage()->reduceBox()->isChecked());
    EXPECT_EQ(s.optionPage()->reduceSizeList()->currentText(), QStringLiteral("25%"));
    EXPECT_EQ(s.savePage()->prefixEdit()->text(), QString::fromStdString(doc_->m_SavePrefix));
}

// The wheel over a closed list while the page scrolls leaves its value; once the user has
// clicked into the list, the wheel steps it.
TEST_F(SettingsSheetTest, TheWheelChangesOnlyAListThatHasTheFocus) {
    CKroPropertySheet& s = sheet();
    // The panel is shown so that the list has a size to aim the wheel at and can take focus.
    panel_->show();
    QComboBox* sensitivity = s.photoPage()->sensitivityList();
    const int before = sensitivity->currentIndex();
    const auto wheel = [&] {
        const QPointF at(sensitivity->width() / 2.0, sensitivity->height() / 2.0);
        // An angle delta of -120 is one standard wheel notch, turning down; sendEvent delivers it
        // at once.
        QWheelEvent event(at, sensitivity->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(sensitivity, &event);
    };
    wheel();
    EXPECT_EQ(sensitivity->currentIndex(), before);
    EXPECT_EQ(doc_->m_Sensitivity, static_cast<std::uint32_t>(before));

    sensitivity->setFocus();
    // Focus comes with the window's activation, which happens on the event loop, so the test waits
    // for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sensitivity->hasFocus(); }, 2000));
    wheel();
    EXPECT_NE(sensitivity->currentIndex(), before);
}

TEST_F(SettingsSheetTest, PhotoChoicesStoreTheirSettings) {
    CKroPropertySheet& s = sheet();
    CKroPropertyPage1& photo = *s.photoPage();
    EXPECT_TRUE(photo.fineButton()->isChecked());
    EXPECT_FALSE(photo.quickList()->isEnabled());

    // In the Fine list, the row index is stored as the mode number.
    choose(photo.fineList(), 9);  // "0: [   640x480 ]"
    EXPECT_EQ(doc_->m_FinePhotoMode, 9u);
    EXPECT_EQ(doc_->CaptureWidth(), 640);

    clearRecords();
    photo.fineButton()->click();  // already Fine: nothing changes
    EXPECT_EQ(doc_->CaptureWidth(), 640);

    photo.quickButton()->click();
    EXPECT_EQ(doc_->m_FineMode, 0u);
    EXPECT_TRUE(photo.quickList()->isEnabled());
    EXPECT_FALSE(photo.fineList()->isEnabled());
    choose(photo.quickList(), 0);  // "3: [ 1372x1024 ]"
    // In the Quick list, row 0 is stored as mode 10, so a row and its mode are not the same number
    // here.
    EXPECT_EQ(doc_->m_QuickPhotoMode, 10u);
    EXPECT_EQ(doc_->CaptureWidth(), 1372);

    choose(photo.formatList(), 4);
    EXPECT_EQ(doc_->m_FileFormat, 4u);
    photo.autoSaveBox()->click();
    EXPECT_EQ(doc_->m_AutoSave, 1u);
    choose(photo.sensitivityList(), 2);
    EXPECT_EQ(doc_->m_Sensitivity, 2u);
}

TEST_F(SettingsSheetTest, ColourBalanceValuesAreLimitedAsTyped) {
    CKroPropertyPage3& live = *sheet().livePage();
    // The page sits two widgets below the tab widget the sheet holds, so that widget is made
    // current.
    panel_->settingsSheet()->setCurrentWidget(live.parentWidget()->parentWidget());
    CLimitedSpinBox* red = live.channelBox(0);
    // A lone "-" is not a number yet, so the setting keeps its 0.
    type(red, QStringLiteral("-"));
    EXPECT_EQ(doc_->m_RGBRed, 0);  // still typing
    // With "15" added, the box holds -15, below its floor; both the box and the setting end at
    // -10.
    QTest::keyClicks(red, QStringLiteral("15"));
    EXPECT_EQ(doc_->m_RGBRed, -10);
    EXPECT_EQ(red->text(), QStringLiteral("-10"));
    type(live.channelBox(2), QStringLiteral("7"));
    EXPECT_EQ(doc_->m_RGBBlue, 7);

    // Switching the balance on disables the values; it takes effect with a value set.
    live.colorBalanceBox()->click();
    EXPECT_EQ(doc_->m_RGBOption, 1u);
    EXPECT_FALSE(red->isEnabled());
    live.colorBalanceBox()->click();
    EXPECT_EQ(doc_->m_RGBOption, 0u);
    EXPECT_TRUE(red->isEnabled());

    // 0 is not neutral (every channel moves by twice its value plus 10): the values say what
    // they do, as the colour tables do it.
    const RgbTables tables;
    const QString tip = red->toolTip();
    for (const auto& [setting, words] :
         {std::pair{-5, "-5 leaves"}, std::pair{0, "0 adds 10"}, std::pair{10, "10 adds 30"},
          std::pair{-10, "-10 takes 10 away"}}) {
        const int shift =
            tables.table(RgbTables::indexForSetting(static_cast<std::int16_t>(setting)))[100] - 100;
        EXPECT_TRUE(tip.contains(QString::fromLatin1(words))) << setting;
        EXPECT_EQ(shift, 2 * setting + 10) << setting;
    }
    EXPECT_TRUE(live.colorBalanceBox()->toolTip().contains(QStringLiteral("Uncheck")));
}

TEST_F(SettingsSheetTest, DirectionFlipToneAndWhiteBalanceButtons) {
    CKroPropertyPage3& live = *sheet().livePage();
    live.flipBox()->click();
    live.directionGroup()->button(1)->click();  // "90 CW"
    // Direction 1 together with Flip gives mode 5; with Flip off, the same direction gives 1.
    EXPECT_EQ(doc_->m_Direction, 1u);
    EXPECT_EQ(doc_->m_RotateReverseMode, 5);
    live.flipBox()->click();
    EXPECT_EQ(doc_->m_RotateReverseMode, 1);

    // Tone buttons are identified by their ids in the group, not by their position.
    live.toneGroup()->button(1035)->click();
    EXPECT_EQ(doc_->m_Tone, 1035u);
    EXPECT_NEAR(doc_->GetGamma(), 1.0, 1e-6);
    EXPECT_TRUE(live.toneGroup()->button(1039)->isHidden());

    // WB down enables Start; Start without an area says so, measures nothing and releases WB.
    EXPECT_FALSE(live.startButton()->isEnabled());
    live.wbButton()->click();
    EXPECT_TRUE(panel_->WhiteAreaSelecting());
    EXPECT_TRUE(live.startButton()->isEnabled());
    doc_->ClearWhiteBalanceRect();
    live.startButton()->click();
    EXPECT_EQ(frame_.balances, 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0],
              "Please set white balance area\nWith WB pressed (Live page), drag a rectangle over "
              "a white or light grey part of the live picture, then press Start.");
    EXPECT_FALSE(live.wbButton()->isChecked());
    EXPECT_FALSE(live.startButton()->isEnabled());
    EXPECT_FALSE(panel_->WhiteAreaSelecting());

    live.wbButton()->click();
    doc_->SetWhiteBalanceRect(RectL{100, 100, 200, 200});
    live.startButton()->click();
    // Only now does a measurement run, once.
    EXPECT_EQ(frame_.balances, 1);
    EXPECT_EQ(frame_.events.back().rfind("refresh", 0), 0u);  // area selecting left afterwards
}

TEST_F(SettingsSheetTest, TimerTotalsFollowIntervalShotsAndResolution) {
    // Fine mode 0 is set before the sheet is made, so the size totals below are worked out at that
    // resolution.
    doc_->m_FineMode = 1;
    doc_->m_FinePhotoMode = 0;
    CKroPropertyPage4& timer = *sheet().timerPage();
    type(timer.secondsBox(), QStringLiteral("10"));
    type(timer.shotsBox(), QStringLiteral("5"));
    EXPECT_EQ(doc_->m_IntervalSec, 10u);
    EXPECT_EQ(doc_->m_TotalShots, 5u);
    panel_->ApplyExposureUnits(units(0.1));
    emit panel_->timerTotalsChanged();
    // 5 shots every 10 s come to 50 s, shown as hours : minutes : seconds.
    EXPECT_EQ(timer.totalTimeLabel()->text(), QStringLiteral(" 0 :  0 : 50"));
    // Before START: the shortest interval it accepts and the names the shots will get.
    panel_->ApplyExposureUnits(units(3.0));
    emit panel_->timerTotalsChanged();
    // The shortest interval is the exposure plus 5 s: 3 + 5 = 8 s.
    EXPECT_EQ(timer.shortestIntervalLabel()->text(), QStringLiteral("8 s (exposure 3 s + 5 s)"));
    doc_->m_SaveFolder = "/pictures/run";
    doc_->m_SaveName = "/pictures/run/Cell_T171410_01";
    emit panel_->timerTotalsChanged();
    EXPECT_TRUE(
        timer.fileNameLabel()->text().startsWith(QStringLiteral("/pictures/run/Cell_T171410_01!")))
        << timer.fileNameLabel()->text().toStdString();
    panel_->ApplyExposureUnits(units(0.1));
    type(timer.shotsBox(), QStringLiteral("10"));
    // Ten shots at this resolution come to 361.8 MB, that is 36.18 MB a shot.
    EXPECT_EQ(timer.totalSizeLabel()->text(), QStringLiteral("361.8 MB"));
    type(timer.shotsBox(), QStringLiteral("0"));
    EXPECT_EQ(timer.totalTimeLabel()->text(), QStringLiteral(" 0 :  0 :  0"));
    type(timer.shotsBox(), QStringLiteral("12000"));
    // 12000 is above the box's maximum, so both the box and the setting stop at 9999.
    EXPECT_EQ(timer.shotsBox()->value(), 9999);
    EXPECT_EQ(doc_->m_TotalShots, 9999u);

    timer.enableBox()->click();
    EXPECT_EQ(doc_->m_EnableTimeLapse, 1u);
    // With time-lapse enabled, the panel's exposure button becomes Start; disabling it brings back
    // Exposure.
    EXPECT_EQ(panel_->exposureButtonState(), CKroMainControlView::ExposureButtonState::Start);
    timer.enableBox()->click();
    EXPECT_EQ(panel_->exposureButtonState(), CKroMainControlView::ExposureButtonState::Exposure);
}

TEST_F(SettingsSheetTest, TimerPageFollowsAnIntervalChangedElsewhereButNotWhileTyped) {
    CKroPropertyPage4& timer = *sheet().timerPage();
    TimeLapseSettings changed = doc_->TimeLapse();
    changed.minutes = 7;
    doc_->SetTimeLapse(changed);
    EXPECT_EQ(timer.minutesBox()->value(), 7);

    panel_->activateWindow();
    // The window must be active for the minutes box to keep the focus that holds off updates.
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel_.get()));
    type(timer.minutesBox(), QStringLiteral("2"));  // the box keeps focus while the user types
    changed = doc_->TimeLapse();
    changed.hours = 3;
    doc_->SetTimeLapse(changed);
    EXPECT_EQ(timer.minutesBox()->value(), 2);
    // While one box is being typed in, the whole page ignores the outside change: the hours box
    // stays 0 as well.
    EXPECT_EQ(timer.hoursBox()->value(), 0);
}

TEST_F(SettingsSheetTest, OptionsShadingColourAndSummary) {
    CKroPropertyPage5& option = *sheet().optionPage();
    type(option.shadingLevelBox(), QStringLiteral("0"));
    // With the level at 0, the tick leaves shading off and the level box disabled; with a level of
    // 20, the same tick turns shading on.
    option.shadingBox()->click();
    EXPECT_EQ(doc_->m_ShadingOption, 0u);
    EXPECT_FALSE(option.shadingLevelBox()->isEnabled());
    option.shadingBox()->click();
    type(option.shadingLevelBox(), QStringLiteral("20"));
    option.shadingBox()->click();
    EXPECT_EQ(doc_->m_ShadingOption, 1u);
    // 500 is beyond the gain's range, so the stored level stays at 100 or below.
    type(option.shadingLevelBox(), QStringLiteral("500"));  // not beyond the gain's range
    EXPECT_LE(doc_->m_ShadingLevel, 100);
    type(option.contrastBox(), QStringLiteral("40"));
    // The contrast box's 40 is stored as offset 15.
    EXPECT_EQ(doc_->m_ContrastOffset, 15u);

    // Negative is not a monochrome mode: it only sets the invert flag.
    option.colorGroup()->button(2)->click();  // "Negative"
    EXPECT_EQ(doc_->m_MonochromeMode, 0u);
    EXPECT_EQ(doc_->m_InvertColorMode, 1u);
    option.colorGroup()->button(0)->click();
    EXPECT_EQ(doc_->m_InvertColorMode, 0u);

    option.reduceBox()->click();
    choose(option.reduceSizeList(), 1);
    option.autoPrintBox()->click();
    option.enhanceBox()->click();
    EXPECT_FALSE(option.contrastBox()->isEnabled());
    // The summary puts one line for each active option, in this order.
    EXPECT_EQ(panel_->optionSummaryText(), QStringLiteral("Shading\nR:50%\nPrint\nEnhance"));
    EXPECT_EQ(doc_->m_ResizeSave, 1u);
    EXPECT_EQ(doc_->m_ResizeSaveSize, 1u);
}

TEST_F(SettingsSheetTest, SaveTemplateTypedAppliedAndRestored) {
    CKroPropertyPage2& save = *sheet().savePage();
    std::vector<QString> shown;
    // Messages go to this sink rather than to a dialog, so the test can count and read them.
    save.setMessageSink([&](const QString& text) { shown.push_back(text); });

    // Typed characters that cannot stand in a name are dropped; pasted text is kept as it is.
    type(save.prefixEdit(), QStringLiteral("a.b:c%d/e*f"));
    EXPECT_EQ(save.prefixEdit()->text(), QStringLiteral("abcdef"));
    EXPECT_EQ(doc_->m_SavePrefix, "abcdef");
    // In a folder, '/' and '.' are kept, and only '?' is dropped.
    type(save.folderEdit(), QStringLiteral("/tmp/x.y?"));
    EXPECT_EQ(save.folderEdit()->text(), QStringLiteral("/tmp/x.y"));

    type(save.bodyEdit(), QStringLiteral("$###"));
    save.applyButton()->click();
    // Applying adds a trailing '/' to the folder; the example name joins that folder, the prefix
    // abcdef, 001 for the body and the file's extension.
    EXPECT_EQ(save.folderEdit()->text(), QStringLiteral("/tmp/x.y/"));
    EXPECT_EQ(save.exampleLabel()->text(), QStringLiteral("/tmp/x.y/abcdef001.tif"));
    EXPECT_EQ(doc_->m_SaveFolder, "/tmp/x.y/");

    // A name too long is refused with its message; the settings keep the last good template.
    save.bodyEdit()->setText(QString(250, QLatin1Char('b')));
    save.applyButton()->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Filename is too long")));
    EXPECT_EQ(doc_->m_SaveBody, "$###");

    save.defaultButton()->click();
    // Default restores the prefix img_ and the body $###, and leaves the folder ending in '/'.
    EXPECT_EQ(doc_->m_SavePrefix, "img_");
    EXPECT_EQ(doc_->m_SaveBody, "$###");
    EXPECT_EQ(doc_->m_SaveFolder.back(), '/');
    EXPECT_FALSE(save.driveInfoButton()->isEnabled());
}

}  // namespace
}  // namespace lumo
