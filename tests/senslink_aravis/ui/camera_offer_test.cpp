// The settings a GenICam camera lacks are greyed out with a reason: Aravis's in-process fake
// camera has a trigger input but no gamma node and no cooler; enhancement is done in software.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>

#include <cstdlib>

#include "app/ui/camera_offer.h"
#include "app/ui/panel_fixture.h"
#include "app/ui/settings/live_page.h"
#include "app/ui/settings/option_page.h"
#include "app/ui/settings/settings_sheet.h"
#include "senslink/camera_choice.h"
#include "senslink/camera_features.h"
#include "senslink/senslink.h"

namespace lumo {
namespace {

const bool kChosen = setenv("SENSLINK_CAMERA", "aravis:Fake_1", 0) == 0;

class CameraOfferTest : public testing_support::PanelTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(kChosen);
        if (activeCameraChoice().deviceId != "Fake_1") {
            GTEST_SKIP() << "this run drives another camera";
        }
        PanelTest::SetUp();
        CameraRecord record{};
        ASSERT_EQ(GB_CheckCameraPower(&record), 1);
    }
};

TEST_F(CameraOfferTest, SettingsTheCameraLacksAreGreyedOutWithAReason) {
    CKroPropertySheet& sheet = *makePanel().settingsSheet();
    sheet.RefreshAll();
    QWidget* tone = sheet.livePage()->toneBox();
    QCheckBox* cooling = sheet.optionPage()->coolingBox();
    EXPECT_FALSE(tone->isEnabled());
    EXPECT_TRUE(tone->toolTip().contains(QStringLiteral("no gamma")));
    EXPECT_FALSE(cooling->isEnabled());
    EXPECT_TRUE(cooling->toolTip().contains(QStringLiteral("no cooler")));
    EXPECT_TRUE(sheet.optionPage()->enhancementGroup()->isEnabled());
    // The camera may open after the sheet was set: a page shows what it offers when shown.
    for (QWidget* control : {tone, static_cast<QWidget*>(cooling)}) {
        control->setEnabled(true);
    }
    sheet.setCurrentIndex(2);  // Live
    EXPECT_FALSE(tone->isEnabled());
    sheet.setCurrentIndex(4);  // Option
    EXPECT_FALSE(cooling->isEnabled());

    // The trigger command: offered, so usable with its own tip.
    QAction trigger(QStringLiteral("External Trigger"));
    trigger.setCheckable(true);
    trigger.setToolTip(QStringLiteral("own tip"));
    EXPECT_TRUE(ShowCameraOffer(&trigger, *doc_, kCameraOffersTrigger));
    EXPECT_TRUE(trigger.isEnabled());
    EXPECT_EQ(trigger.toolTip(), QStringLiteral("own tip"));
    // A feature the camera lacks: greyed out unless it is on, so it can still be switched off.
    for (bool on : {true, false}) {
        trigger.setChecked(on);
        EXPECT_FALSE(ShowCameraOffer(&trigger, *doc_, kCameraOffersCooling));
        EXPECT_EQ(trigger.isEnabled(), on);
        EXPECT_NE(trigger.toolTip(), QStringLiteral("own tip"));
    }
    ShowCameraOffer(&trigger, *doc_, kCameraOffersTrigger);
    EXPECT_EQ(trigger.toolTip(), QStringLiteral("own tip")) << "the own tip comes back";
}

}  // namespace
}  // namespace lumo
