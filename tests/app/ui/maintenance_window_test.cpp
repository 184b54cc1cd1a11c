/*
 * Drives the maintenance window that edits the exposure table: a generated set built from min, max
 * and division, and an explicit list of times, and checks that the panel's exposure slider follows
 * each change. The first fixture replaces the window's message, question and caution hooks with
 * recorders, so each test reads back what the user would have been told and chooses the answer to
 * each question. Later tests repeat the work on the real frame, checking that the table is written
 * to the ini and read again at the next start, and that black balance runs as one of the frame's
 * operations and lowers the dark level.
 */
#include "app/ui/maintenance_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <fstream>

#include "app/scene_level.h"
#include "app/ui/fraction_number_edit.h"
#include "frame_fixture.h"
#include "imaging/image_file.h"
#include "panel_fixture.h"
#include "senslink/sim_control.h"

namespace lumo {
namespace {

using testing_support::PanelTest;

// The window over a panel on a fake frame; its message boxes are recorded and its questions
// answered by `answer`.
class MaintenanceTest : public PanelTest {
protected:
    // The panel is made first because the window is built on it. The hooks are replaced before
    // show, and the records are cleared afterwards, so each test sees only what its own actions
    // produce.
    CKroMaintenanceDlg& open() {
        makePanel();
        window_ = std::make_unique<CKroMaintenanceDlg>(*doc_, frame_, panel_.get());
        window_->showMessage = [this](const QString& text) {
            shown_.push_back(text.toStdString());
        };
        window_->askYesNo = [this](const QString& text) {
            asked_.push_back(text.toStdString());
            return answer_;
        };
        // Cautions go into the same list as messages, written as "caption: text", so a test can
        // check the order of everything shown in one comparison.
        window_->showCaution = [this](const QString& text, const QString& caption) {
            shown_.push_back(caption.toStdString() + ": " + text.toStdString());
        };
        window_->show();
        clearRecords();
        return *window_;
    }
    // The window is destroyed before the base teardown because it was built on doc_, frame_ and
    // the panel.
    void TearDown() override {
        window_.reset();
        PanelTest::TearDown();
    }
    // Replaces the box's text by typing, as a user would.
    static void type(QLineEdit* box, const QString& text) {
        // Select all and Delete empty the box, then each character is sent as a key press, so the
        // box receives real edit events.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    ExposureTable& table() { return doc_->m_ExposureTable; }
    // The slider runs from 0 to its maximum, so a maximum of 44 means 45 entries.
    int sliderEntries() const { return panel_->exposureSlider()->maximum() + 1; }

    std::unique_ptr<CKroMaintenanceDlg> window_;
    std::vector<std::string> shown_;
    std::vector<std::string> asked_;
    bool answer_ = false;
};

TEST_F(MaintenanceTest, ApplyGeneratesTheTableTheSliderWalks) {
    auto& w = open();
    // By default set 2, the explicit list of 45 times, is in force; set 1 is generated with
    // division 10.
    EXPECT_TRUE(w.settings2Radio()->isChecked());
    EXPECT_EQ(w.minEdit()->text(), QStringLiteral("1/16000"));
    EXPECT_EQ(w.maxEdit()->text(), QStringLiteral("60"));
    EXPECT_EQ(w.divisionEdit()->text(), QStringLiteral("10"));
    EXPECT_EQ(sliderEntries(), 45);

    click(w.settings1Radio());
    EXPECT_EQ(table().activeSet(), 0);
    EXPECT_EQ(sliderEntries(), 10);

    type(w.divisionEdit(), QStringLiteral("31"));
    click(w.applyButton());
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(table().generatedEntries().size(), 31u);
    EXPECT_EQ(sliderEntries(), 31);

    // Duplicates and invalid parameters are refused with their message; the boxes show the
    // values in force again.
    const struct {
        // Each row is applied in turn and must be refused with a message that starts with
        // `message`.
        const char *min, *max, *division, *message;
    } refusals[] = {
        {"1/16000", "60", "32", "Due to camera limitation, the specified min/max/division"},
        {"1/16000", "60", "1", "Invalid Parameter(s). Number of Divisions must be more than 1."},
        {"2", "1", "5", "Invalid Parameter(s)."},
    };
    for (const auto& r : refusals) {
        shown_.clear();
        type(w.minEdit(), QString::fromLatin1(r.min));
        type(w.maxEdit(), QString::fromLatin1(r.max));
        type(w.divisionEdit(), QString::fromLatin1(r.division));
        click(w.applyButton());
        ASSERT_EQ(shown_.size(), 1u) << r.division;
        // rfind at position 0 is a prefix test: it is 0 only when the message starts with the
        // expected text.
        EXPECT_EQ(shown_[0].rfind(r.message, 0), 0u) << shown_[0];
        EXPECT_EQ(w.divisionEdit()->text(), QStringLiteral("31"));
        EXPECT_EQ(w.minEdit()->text(), QStringLiteral("1/16000"));
        EXPECT_EQ(table().division(), 31);
        EXPECT_EQ(sliderEntries(), 31);
    }

    // A time that is no number never reaches the table: the box is put back, nothing else.
    shown_.clear();
    type(w.minEdit(), QStringLiteral("1/0"));
    // The 5 typed here is never applied, because the invalid min stops the apply.
    type(w.divisionEdit(), QStringLiteral("5"));
    click(w.applyButton());
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(w.minEdit()->text(), QStringLiteral("1/16000"));
    EXPECT_EQ(table().division(), 31);

    // Times beyond the limits are limited, both of them, and told in seconds.
    w.unitCombo()->setCurrentIndex(kUnitMilliseconds);
    // After the switch, 1/16000 s is shown in milliseconds as 0.0625, rounded to 0.063.
    EXPECT_EQ(w.minEdit()->text(), QStringLiteral("0.063"));
    // 0.01 ms is 1/100000 s, below the lower limit, and 90000 ms is 90 s, above the 60 s upper
    // limit.
    type(w.minEdit(), QStringLiteral("0.01"));
    type(w.maxEdit(), QStringLiteral("90000"));
    type(w.divisionEdit(), QStringLiteral("8"));
    click(w.applyButton());
    // The maximum is reported before the minimum, and the max box then shows the limit of 60 s as
    // 60000.000 ms.
    EXPECT_EQ(shown_, (std::vector<std::string>{"Maximum exposure time is 60 sec.",
                                                "Minimum exposure time is 1 / 16000 sec."}));
    EXPECT_EQ(w.maxEdit()->text(), QStringLiteral("60000.000"));
    EXPECT_EQ(table().minSeconds(), kExposureLowerLimit);
    EXPECT_EQ(table().maxSeconds(), kExposureUpperLimit);
    EXPECT_EQ(sliderEntries(), 8);
}

TEST_F(MaintenanceTest, AddDeleteAndRestoreEditTheExplicitTable) {
    auto& w = open();
    EXPECT_EQ(w.entryList()->count(), 45);
    EXPECT_EQ(w.entryList()->item(5)->text(), QStringLiteral("1 / 2000"));

    // A time that acts like a listed one is added only when the user says so.
    type(w.addEdit(), QStringLiteral("1/15990"));
    click(w.addButton());
    ASSERT_EQ(asked_.size(), 1u);
    // The first question is answered No (answer_ starts false), so nothing is added until the
    // second click.
    EXPECT_EQ(asked_[0],
              "Due to camera limitation, the specified exposure time 1 / 15990 takes the same "
              "effect as 1 / 16000 already in the list. Would you still like to add the "
              "specified value?");
    EXPECT_EQ(table().explicitEntries().size(), 45u);
    answer_ = true;
    click(w.addButton());
    EXPECT_EQ(table().explicitEntries().size(), 46u);
    // The list stays in ascending order: 1/15990 s goes right after 1/16000 s at index 0, and the
    // new entry becomes the selected row.
    EXPECT_EQ(table().explicitEntries()[1], 1.0 / 15990);
    EXPECT_EQ(w.entryList()->currentRow(), 1);
    EXPECT_EQ(sliderEntries(), 46);

    // A listed time, "x/0" and "0/0" change nothing.
    asked_.clear();
    // An already listed time, a division by zero and 0/0 are each dropped without a question or a
    // message.
    for (const char* text : {"1/2000", "1/0", "0/0"}) {
        type(w.addEdit(), QString::fromLatin1(text));
        click(w.addButton());
        EXPECT_EQ(table().explicitEntries().size(), 46u) << text;
    }
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(w.addEdit()->text(), QString());  // the refused text is gone

    // Beyond the upper limit: 60 s, which is listed already.
    type(w.addEdit(), QStringLiteral("75"));
    click(w.addButton());
    EXPECT_EQ(shown_, std::vector<std::string>{"Maximum exposure time is 60 sec."});
    EXPECT_EQ(w.addEdit()->text(), QStringLiteral("60"));
    EXPECT_EQ(table().explicitEntries().size(), 46u);

    // Deleting the last entry selects the new last one.
    w.entryList()->setCurrentRow(45);
    click(w.deleteButton());
    EXPECT_EQ(table().explicitEntries().size(), 45u);
    EXPECT_EQ(table().explicitEntries().back(), 50.0);
    EXPECT_EQ(w.entryList()->currentRow(), 44);
    w.entryList()->clearSelection();
    // With no row selected, Delete has nothing to remove.
    w.entryList()->setCurrentRow(-1);
    click(w.deleteButton());
    EXPECT_EQ(table().explicitEntries().size(), 45u);

    // Another unit shows the list and the panel in it.
    w.unitCombo()->setCurrentIndex(kUnitMilliseconds);
    // 1/2000 s is 0.5 ms; it moved from row 5 to row 6 when 1/15990 was inserted before it.
    EXPECT_EQ(w.entryList()->item(6)->text(), QStringLiteral("0.500"));  // 1/2000 after 1/15990
    bool panelInMilliseconds = false;
    for (const QLabel* label : panel_->findChildren<QLabel*>()) {
        panelInMilliseconds |= label->text() == QStringLiteral("msec");
    }
    EXPECT_TRUE(panelInMilliseconds);

    click(w.restoreButton());
    EXPECT_EQ(table().explicitEntries(), DefaultExplicitExposures());
    EXPECT_EQ(w.entryList()->count(), 45);
    EXPECT_EQ(sliderEntries(), 45);

    // The only entry deleted leaves an empty list and a panel with nothing to step to.
    table().setExplicitEntries({0.5});
    w.unitCombo()->setCurrentIndex(kUnitFraction);
    w.entryList()->setCurrentRow(0);
    click(w.deleteButton());
    EXPECT_EQ(w.entryList()->count(), 0);
    EXPECT_EQ(w.entryList()->currentRow(), -1);
    EXPECT_FALSE(panel_->exposureSlider()->isEnabled());
}

TEST_F(MaintenanceTest, CommandsAreIgnoredWhileTheFrameIsBusyAndEnterDoesNothing) {
    auto& w = open();
    type(w.divisionEdit(), QStringLiteral("20"));
    // Return in the division box neither applies the value nor closes the window, so the division
    // stays 10.
    QTest::keyClick(w.divisionEdit(), Qt::Key_Return);
    EXPECT_EQ(table().division(), 10);
    EXPECT_TRUE(w.isVisible());

    // While the frame is busy, every command below must leave the table, the controls and the
    // frame as they were.
    frame_.busy = true;
    click(w.applyButton());
    click(w.settings1Radio());
    w.unitCombo()->setCurrentIndex(kUnitMicroseconds);
    type(w.addEdit(), QStringLiteral("1/7"));
    click(w.addButton());
    w.entryList()->setCurrentRow(3);
    click(w.deleteButton());
    click(w.blackBalanceButton());
    EXPECT_EQ(table().division(), 10);
    EXPECT_EQ(table().activeSet(), 1);
    EXPECT_TRUE(w.settings2Radio()->isChecked());
    EXPECT_EQ(table().inputUnit(), kUnitFraction);
    EXPECT_EQ(w.unitCombo()->currentIndex(), kUnitFraction);
    EXPECT_EQ(table().explicitEntries(), DefaultExplicitExposures());
    EXPECT_EQ(frame_.balances, 0);
    EXPECT_TRUE(shown_.empty());

    frame_.busy = false;
    // Once the frame is idle again, Escape closes the window.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MaintenanceTest, BlackBalanceCoversTheWholeLiveFrame) {
    auto& w = open();
    bool selecting = false;
    bool buttonEnabled = true;
    int tool = -1;
    // Runs during the balance, recording the panel, button and tool state at that moment, and
    // leaves an error that the frame must report once the balance ends.
    frame_.onBalance = [&](bool) {
        selecting = panel_->BlackAreaSelecting();
        buttonEnabled = w.blackBalanceButton()->isEnabled();
        tool = doc_->MeasuringTool();
        doc_->SetPendingError(300, 4);
    };
    click(w.blackBalanceButton());
    EXPECT_EQ(shown_, std::vector<std::string>{"LUMO-1 Caution: Please cover the camera lens so "
                                               "that the image becomes completely black."});
    EXPECT_EQ(frame_.balances, 1);
    // More than one "balance:black" event is expected, because the black area is ended after the
    // balance itself.
    EXPECT_GT(frame_.eventsFrom("balance:black").size(), 1u);  // the area ends after it
    EXPECT_TRUE(selecting);
    EXPECT_FALSE(buttonEnabled);
    EXPECT_EQ(tool, 4);
    const RectL r = doc_->BlackBalanceRect();
    // The measured area is the whole live frame, the same 686 x 512 as the main pane.
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{0, 0, 686, 512}));
    // The error left during the balance is reported once, as "code:value".
    EXPECT_EQ(frame_.reports, std::vector<std::string>{"300:4"});
    EXPECT_FALSE(panel_->BlackAreaSelecting());
    EXPECT_TRUE(w.blackBalanceButton()->isEnabled());
}

// A black balance on a bright live picture asks first; No measures nothing.
TEST_F(MaintenanceTest, BlackBalanceOnABrightSceneAsksFirst) {
    auto& w = open();
    frame_.sceneLevel = kDarkSceneLimit;  // dark enough: no question
    click(w.blackBalanceButton());
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(frame_.balances, 1);

    // A mean level of 180 is above the dark limit, so the window asks first, and its question
    // quotes the level.
    frame_.sceneLevel = 180;
    answer_ = false;
    click(w.blackBalanceButton());
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_NE(asked_[0].find("mean level 180 of 255"), std::string::npos) << asked_[0];
    // Answering No measures nothing and puts the button and the panel back as they were.
    EXPECT_EQ(frame_.balances, 1);
    EXPECT_TRUE(w.blackBalanceButton()->isEnabled());
    EXPECT_FALSE(panel_->BlackAreaSelecting());

    answer_ = true;
    click(w.blackBalanceButton());
    EXPECT_EQ(frame_.balances, 2);
}

// ---- On the real frame --------------------------------------------------------------------

class MaintenanceOnFrameTest : public FrameFixture {
protected:
    CKroMaintenanceDlg* window(CMainFrame& frame) const {
        // Returns null when the frame has not created the window yet.
        return frame.findChild<CKroMaintenanceDlg*>();
    }
};

TEST_F(MaintenanceOnFrameTest, TableEditsReachTheIniAtClose) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    QAction* command = frame.Action(action::kMaintenance);
    ASSERT_TRUE(command->isEnabled());
    // The maintenance command toggles the window: the first trigger opens it, the second hides it
    // and the third shows it again.
    command->trigger();
    CKroMaintenanceDlg* w = window(frame);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    command->trigger();
    EXPECT_FALSE(w->isVisible());
    command->trigger();
    EXPECT_TRUE(w->isVisible());
    // Every question is answered Yes, so 1/9, which acts like a listed time, is added anyway.
    w->askYesNo = [](const QString&) { return true; };
    std::vector<std::string> shown;
    w->showMessage = [&](const QString& text) { shown.push_back(text.toStdString()); };

    QTest::keyClicks(w->addEdit(), QStringLiteral("1/9"));
    QTest::mouseClick(w->addButton(), Qt::LeftButton);
    // Row 0 holds 1/16000 s, so after this delete the list starts at 1/8000 s.
    w->entryList()->setCurrentRow(0);
    QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
    QTest::mouseClick(w->settings1Radio(), Qt::LeftButton);
    w->unitCombo()->setCurrentIndex(kUnitMilliseconds);
    w->divisionEdit()->selectAll();
    QTest::keyClicks(w->divisionEdit(), QStringLiteral("20"));
    QTest::mouseClick(w->applyButton(), Qt::LeftButton);
    // Typed and not applied: Max is taken back at close; Min, shown rounded as 0.063 and not
    // touched, keeps its exact value.
    w->maxEdit()->selectAll();
    QTest::keyClicks(w->maxEdit(), QStringLiteral("2000"));
    EXPECT_TRUE(shown.empty());
    // The applied division of 20 gives a slider maximum of 19.
    EXPECT_EQ(frame.ControlPanel()->exposureSlider()->maximum(), 19);

    EXPECT_TRUE(frame.close());
    frame_.reset();
    doc_.reset();
    std::string ini = readFile("Lumo1c.ini");
    // Carriage returns are stripped so the expected text matches with either line ending.
    std::erase(ini, '\r');
    const auto section = ini.substr(ini.find("[ExposureTable]"));
    // Min 6.25e-5 s is exactly 1/16000, and Max 2 s is the 2000 ms typed but never applied. Size
    // stays 45: one time added and one deleted. Entry000 is 1.25e-4 s, which is 1/8000.
    EXPECT_NE(section.find("Unit=2\nSet=0\nMin=6.250000e-005\nMax=2.000000e+000\nDivision=20\n"
                           "Size=45\nEntry000=1.250000e-004\n"),
              std::string::npos)
        << section;
    // 1/9 s, written as 0.111111, sits just before 1/6 s, written as 0.166667.
    EXPECT_NE(section.find("Entry027=1.111111e-001\nEntry028=1.666667e-001\n"), std::string::npos)
        << section;

    // The next start reads what was written.
    CMainFrame& again = start();
    const ExposureTable& table = doc_->m_ExposureTable;
    EXPECT_EQ(table.inputUnit(), kUnitMilliseconds);
    EXPECT_EQ(table.activeSet(), 0);
    EXPECT_EQ(table.generatedEntries().size(), 20u);
    // The last generated step equals the max taken at close, 2 s.
    EXPECT_DOUBLE_EQ(table.generatedEntries().back(), 2.0);
    EXPECT_EQ(table.explicitEntries().size(), 45u);
    EXPECT_EQ(again.ControlPanel()->exposureSlider()->maximum(), 19);
}

TEST_F(MaintenanceOnFrameTest, BlackBalanceRunsAsTheFramesOperation) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    frame.Action(action::kMaintenance)->trigger();
    CKroMaintenanceDlg* w = window(frame);
    ASSERT_NE(w, nullptr);
    int cautions = 0;
    w->showCaution = [&](const QString&, const QString&) { ++cautions; };
    int brightQuestions = 0;  // the lit slide on screen is far from dark
    // Counts each question and always answers Yes, since the count is above 0 after the increment.
    w->askYesNo = [&](const QString&) { return ++brightQuestions > 0; };
    QTest::mouseClick(w->blackBalanceButton(), Qt::LeftButton);
    EXPECT_EQ(cautions, 1);
    EXPECT_EQ(brightQuestions, 1);
    EXPECT_TRUE(frame.Operations().IsBusy());
    EXPECT_FALSE(w->blackBalanceButton()->isEnabled());
    // A second press while it runs is ignored.
    QTest::mouseClick(w->blackBalanceButton(), Qt::LeftButton);
    // A direct call is refused like the click, so the caution is still shown only once.
    w->OnBlackBalance();
    EXPECT_EQ(cautions, 1);
    ASSERT_TRUE(waitUntilIdle(frame));
    EXPECT_TRUE(presenter_.errors.empty());
    EXPECT_TRUE(presenter_.messages.empty());
    EXPECT_FALSE(frame.ControlPanel()->BlackAreaSelecting());
    EXPECT_TRUE(w->blackBalanceButton()->isEnabled());
    // Live view must resume after the balance; waits up to 10 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.IsLiveRunning(); }, 10000));
}

TEST_F(MaintenanceOnFrameTest, BlackBalanceBringsTheDarkLevelToZero) {
    // A dark field: what the picture shows is the sensor's black level and dark current.
    sim::Settings dark = sim::currentSettings();
    dark.scene = sim::Scene::Flat;
    dark.flatLevel = 0.0;
    sim::configure(dark);
    // Linear tone, so the levels read are the sensor's and not a gamma's lift of the noise.
    writeProgramIni("FineMode=0\nQuickPhotoMode=10\nAutoSave=1\nFileFormat=3\nTone=1035\n");
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    // Averages the bytes of a 40 x 40 pixel block at the centre of the saved shot. Each pixel has
    // 3 bytes, so each row contributes 120 samples, starting at byte 3 * (width / 2 - 20), for
    // 4800 samples in all.
    auto darkLevel = [&](const std::string& name) {
        const Image shot = loadImageFile((dir_ / "img" / name).string()).image;
        double sum = 0;
        int count = 0;
        for (int y = shot.height() / 2 - 20; y < shot.height() / 2 + 20; ++y) {
            for (int i = 0; i < 3 * 40; ++i) {
                sum += shot.row(y)[3 * (shot.width() / 2 - 20) + i];
                ++count;
            }
        }
        return sum / count;
    };
    // Each capture saves the next numbered file, so the shot before the balance is Img_001.bmp and
    // the one after it is Img_002.bmp.
    ASSERT_EQ(capture(frame, false), 1);
    const double before = darkLevel("Img_001.bmp");

    frame.Action(action::kMaintenance)->trigger();
    CKroMaintenanceDlg* w = window(frame);
    ASSERT_NE(w, nullptr);
    w->showCaution = [](const QString&, const QString&) {};
    QTest::mouseClick(w->blackBalanceButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntilIdle(frame));
    EXPECT_TRUE(presenter_.errors.empty());
    ASSERT_EQ(capture(frame, false), 1);
    const double after = darkLevel("Img_002.bmp");
    // Before the balance the dark field reads above 2 of 255; after it, the level must be below 1.
    EXPECT_GT(before, 2.0);
    EXPECT_LT(after, 1.0) << "before " << before;
}

}  // namespace
}  // namespace lumo
