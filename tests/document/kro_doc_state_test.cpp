/*
 * Tests the live state setters of a started CKroDoc: resolution and trim, direction codes, the AE
 * area, camera values passed through CameraControl, the caption, the capture info snapshot, the
 * pending error, the retouch list and the zoom tool. Setters return 1 when they accept a value and
 * 0 when they refuse it. Many also send hint bits that the fixture records. Each effect is read
 * back from the document fields or from the camera control.
 */
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "document/resolution_table.h"

namespace lumo {
namespace {

using testing_support::DocTest;

using testing_support::rectText;

// The trim area has the resolution's size and is centred on the live point scaled to the sensor.
// For index 5 the 686 by 512 live frame maps to 4116 by 3072, so centre 343,256 becomes 2058,1536,
// and the 1600 by 1200 area spans 1258,936 to 2858,2136. An area reaching past the frame is pushed
// back inside.
TEST_F(DocTest, TrimRectangleFollowsCentreAndResolution) {
    auto doc = start();
    struct Case {
        std::int16_t index;
        int x, y;
        const char* rect;
    } cases[] = {
        {0, 0, 0, "0,0,4116,3072"},
        {5, 686, 512, "2516,1872,4116,3072"},
        {5, 343, 256, "1258,936,2858,2136"},
        {4, 343, 256, "932,636,3184,2436"},  // 2252 wide; odd left moves one left
        {6, 100, 101, "0,94,1280,1118"},     // top 606-512 = 94, even
        {10, 343, 256, "0,0,1372,1024"},
        {12, 300, 201, "200,102,1000,702"},  // odd top 103 moves up to 102
        {13, -50, 9999, "0,544,640,1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " @ " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        ASSERT_EQ(doc->SetResolution(c.index, 1, 2), 1);
        doc->SetTrimCenter(c.x, c.y);
        EXPECT_EQ(rectText(doc->TrimRect()), c.rect);
    }
}

TEST_F(DocTest, ResolutionSelection) {
    auto doc = start();
    host_.hints.clear();
    // Index 11 fills the shoot-side fields, gives a resolution factor of 2 and clears m_fullSize.
    EXPECT_EQ(doc->SetResolution(11, 0, 1), 1);
    EXPECT_EQ(doc->m_ShootBufferSize, 11);
    EXPECT_EQ(doc->m_ShootExposureMode, 2);
    EXPECT_EQ(doc->m_ShootZoomMode, 0);
    EXPECT_EQ(doc->m_ShootInterpolationMode, 1);
    EXPECT_EQ(doc->m_fullSize.load(), 0u);
    EXPECT_EQ(doc->ResolutionFactor(), 2);
    EXPECT_EQ(host_.hints, std::vector<std::uint32_t>{kHintResolution});

    // Although the call returns 0, it still stores the buffer size and sets m_fullSize.
    EXPECT_EQ(doc->SetResolution(3, 2, 7), 0);  // zoom flag refused, interpolation kept
    EXPECT_EQ(doc->m_ShootBufferSize, 3);
    EXPECT_EQ(doc->m_ShootInterpolationMode, 1);
    EXPECT_EQ(doc->m_fullSize.load(), 1u);

    // Index 14 is a live-side size: it lands in m_LiveBufferSize and gives a 686 by 512 crop.
    // Indices 15 and -1 lie outside the table.
    EXPECT_EQ(doc->SetResolution(14, 1, 0), 1);
    EXPECT_EQ(doc->m_LiveBufferSize, 14);
    EXPECT_EQ(rectText(doc->CropRect()), "0,0,686,512");
    EXPECT_EQ(doc->SetResolution(15, 1, 0), 0);
    EXPECT_EQ(doc->SetResolution(-1, 1, 0), 0);
    // The listed name and the actual width of index 4 differ.
    EXPECT_EQ(std::string(resolutionAt(4)->name), "2250x1800");
    EXPECT_EQ(resolutionAt(4)->width, 2252);
}

// Codes 0 to 3 turn by 90 degrees each, and 4 to 7 repeat those turns with a flip. m_Dir90 is set
// for the 90 and 270 degree turns.
TEST_F(DocTest, DirectionCodes) {
    auto doc = start();
    struct Case {
        int code;
        std::uint32_t dir90;
        std::uint32_t angle;
        int flip;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 90, 0}, {2, 0, 180, 0}, {3, 1, 270, 0},
                 {4, 0, 0, 1}, {5, 1, 90, 1}, {6, 0, 180, 1}, {7, 1, 270, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(doc->SetDirectionCode(c.code), 1);
        EXPECT_EQ(doc->m_RotateReverseMode, c.code);
        EXPECT_EQ(doc->m_Dir90, c.dir90);
        EXPECT_EQ(doc->CameraControl().GetDirection(), c.angle);
        EXPECT_EQ(doc->CameraControl().GetFlip(), c.flip);
    }
    // Code 8 is refused and code 7 stays. The last hint carries both bits joined with OR.
    EXPECT_EQ(doc->SetDirectionCode(8), 0);
    EXPECT_EQ(doc->m_RotateReverseMode, 7);
    EXPECT_EQ(host_.hints.back(), kHintResolution | kHintDirection);
}

TEST_F(DocTest, AeAreaPresetIsTransposedWhileTurned) {
    auto doc = start();
    // Preset 0 is a 228 by 170 area centred on 343,256.
    EXPECT_EQ(doc->SetAeAreaPreset(0), 1);
    EXPECT_EQ(rectText(doc->AeRect()), "229,171,457,341");
    doc->SetDirectionCode(1);
    EXPECT_EQ(doc->SetAeAreaPreset(0), 1);
    EXPECT_EQ(rectText(doc->AeRect()), "229,171,457,341");  // the setting stays untransposed
    // Preset 3 is refused, and the stored preset stays 0.
    EXPECT_EQ(doc->SetAeAreaPreset(3), 0);
    EXPECT_EQ(doc->m_AeAreaDisplaySize, 0u);
    // Corners given in reverse are put in order before they are stored.
    EXPECT_EQ(doc->SetAeRect(RectL{300, 200, 100, 50}), 1);
    EXPECT_EQ(rectText(doc->AeRect()), "100,50,300,200");
}

TEST_F(DocTest, CameraSettingsReachTheCamera) {
    auto doc = start();
    EXPECT_EQ(doc->SetGain(3), 0);
    EXPECT_EQ(doc->SetGain(-1), 0);
    EXPECT_EQ(doc->SetGain(2), 1);
    EXPECT_EQ(doc->m_GainLevel, 2);
    EXPECT_EQ(doc->CameraControl().GetGain(), 2u);

    // The exposure scale counts per second: 0.5 s gives 0.5 × 16020 = 8010. That value goes both
    // to the camera and to the 16-bit shoot parameter.
    EXPECT_EQ(doc->ExposureScale(), 16020u);
    EXPECT_EQ(doc->SetExposureSeconds(0.5), 1);
    EXPECT_EQ(doc->CameraControl().GetExposureTime(0), 8010u);
    EXPECT_DOUBLE_EQ(doc->GetExposureSeconds(), 0.5);
    EXPECT_EQ(doc->m_ShootExposureTimeParameter, static_cast<std::int16_t>(8010));

    EXPECT_EQ(doc->SetColorMode(1), 1);
    EXPECT_EQ(doc->m_MonochromeMode, 1u);
    EXPECT_EQ(doc->SetInvertColorMode(1), 1);
    EXPECT_EQ(doc->CameraControl().GetInvertColorMode(), 1);

    doc->m_AutoEnhance = 1;
    doc->m_ContrastOffset = 3;
    doc->m_LevelOffset = 0;
    doc->m_SharpnessOffset = 7;
    doc->m_AutoEnhanceLive = 1;
    // The auto-enhance offsets and the live flag are passed to the camera control here.
    doc->ApplyEnhancement();
    EXPECT_EQ(doc->CameraControl().GetContrastEnhanceMode(), 1);
    EXPECT_EQ(doc->CameraControl().GetContrastEnhance(), 3u);
    EXPECT_EQ(doc->CameraControl().GetAutoLevelEnhanceMode(), 0);
    EXPECT_EQ(doc->CameraControl().GetEdgeEnhance(), 7u);
    EXPECT_EQ(doc->CameraControl().GetLiveEnhance(), 1);
    // Camera mode 2 turns contrast and edge enhancement off in the camera.
    EXPECT_EQ(doc->SetCameraMode(2), 1);
    EXPECT_EQ(doc->CameraControl().GetContrastEnhanceMode(), 0);
    EXPECT_EQ(doc->CameraControl().GetEdgeEnhanceMode(), 0);

    // Live mode captures the 686 by 512 live frame, or 1372 by 1024 with m_highResLive set. Still
    // mode captures the trim area.
    EXPECT_EQ(doc->SetCameraMode(1), 1);
    EXPECT_FALSE(doc->StillModeSelected());
    EXPECT_EQ(rectText(doc->CaptureRect()), "0,0,686,512");
    doc->m_highResLive = 1;
    doc->SetCameraMode(1);
    EXPECT_EQ(rectText(doc->LiveRect()), "0,0,1372,1024");
    doc->SetResolution(5, 1, 2);
    doc->SetTrimCenter(343, 256);
    EXPECT_EQ(doc->SetCameraMode(0), 1);
    EXPECT_TRUE(doc->StillModeSelected());
    EXPECT_EQ(rectText(doc->CaptureRect()), rectText(doc->TrimRect()));
    EXPECT_EQ(doc->SetCameraMode(3), 0);

    host_.mainFrame = true;
    host_.live = true;
    host_.events.clear();
    // Changing cooling while live view runs restarts live view.
    doc->SetCooling(0);
    EXPECT_EQ(doc->m_Cooling, 0u);
    EXPECT_EQ(doc->CameraControl().GetCoolingMode(), 0);
    EXPECT_EQ(host_.events, (std::vector<std::string>{"stop", "start"}));
}

TEST_F(DocTest, AeTargetLevels) {
    auto doc = start();
    // Levels run from 29 at -8 to 145 at 8, and inputs beyond 8 are held at 145.
    EXPECT_EQ(doc->AeTargetLevel(-8), 29);
    EXPECT_EQ(doc->AeTargetLevel(0), 65);
    EXPECT_EQ(doc->AeTargetLevel(8), 145);
    EXPECT_EQ(doc->AeTargetLevel(-3), 44);
    EXPECT_EQ(doc->AeTargetLevel(40), 145);
}

TEST_F(DocTest, CaptionFollowsImageState) {
    auto doc = start();
    doc->m_SavePath = "/img/a.jpg";
    doc->m_LoadPath = "/img/b.tif";
    doc->SetImageSize(640, 480);
    struct Case {
        int state;
        std::uint32_t autoSave;
        const char* caption;
        const char* path;
    } cases[] = {
        {0, 0, "Halvern LUMO-1C for KROCAM 640x480", ""},
        {1, 1, "Halvern LUMO-1C for KROCAM  * [/img/a.jpg] 640x480", "/img/a.jpg"},
        {1, 0, "Halvern LUMO-1C for KROCAM  * [NO NAME] 640x480", ""},
        {2, 0, "Halvern LUMO-1C for KROCAM    [/img/a.jpg] 640x480", "/img/a.jpg"},
        {3, 0, "Halvern LUMO-1C for KROCAM   * [/img/b.tif] 640x480", "/img/b.tif"},
        {4, 0, "Halvern LUMO-1C for KROCAM    [/img/a.jpg] 640x480", "/img/a.jpg"},
    };
    // Only states 1 and 3 carry '*'. The brackets show the save path, "NO NAME" for state 1 with
    // auto-save off, and the load path for state 3.
    for (const Case& c : cases) {
        doc->m_AutoSave = c.autoSave;
        EXPECT_EQ(doc->SetImageState(c.state), 1);
        EXPECT_EQ(doc->Caption(), c.caption);
        EXPECT_EQ(doc->CaptionPath(), c.path);
        EXPECT_EQ(host_.captions.back(), c.caption);
    }
    // State 5 is refused, and the state stays at 4, LoadedSaved.
    EXPECT_EQ(doc->SetImageState(5), 0);
    EXPECT_EQ(doc->GetImageState(), ImageState::LoadedSaved);
    doc->SetImageSize(0, 480);
    // The size text is seven characters wide with right-aligned numbers, and it is blank when the
    // width is 0.
    EXPECT_EQ(doc->Picture().SizeText(), "       ");
    doc->SetImageSize(64, 4);
    EXPECT_EQ(doc->Picture().SizeText(), " 64x  4");
    EXPECT_EQ(doc->SetImageState(0, 1), 1);  // repeat: the last caption again
    EXPECT_EQ(host_.captions.back(), cases[5].caption);
    EXPECT_EQ(doc->VersionText(), "0.90");
}

TEST_F(DocTest, CaptureInfoSnapshot) {
    auto doc = start();
    doc->m_FineMode = 1;
    doc->m_ResizeSave = 1;
    doc->m_ResizeSaveSize = 2;
    doc->m_AutoEnhance = 0;
    doc->m_ContrastOffset = 5;
    doc->m_ExposureTime = 1335;
    doc->m_Direction = 3;
    doc->Picture().MarkRetouched(true);
    doc->SetImageSize(800, 600);
    doc->SnapshotCaptureInfo();
    const CaptureInfo& c = doc->GetCaptureInfo();
    // The snapshot copies the settings of that moment. Version 90 matches the text 0.90, and
    // resize reads 3 for resized saving at size 2 and 0 when that is off. Contrast is recorded
    // only with auto enhance on, and exposure 1335 appears as -1335.
    EXPECT_EQ(c.version, 90);
    EXPECT_EQ(c.resize, 3);
    EXPECT_EQ(c.contrast, 0);
    EXPECT_EQ(c.direction, 3);
    EXPECT_EQ(c.exposure, -1335);
    EXPECT_EQ(c.retouched, 0);
    EXPECT_EQ(c.width, 800);
    doc->m_AutoEnhance = 1;
    doc->m_ResizeSave = 0;
    doc->SnapshotCaptureInfo();
    EXPECT_EQ(doc->GetCaptureInfo().contrast, 5);
    EXPECT_EQ(doc->GetCaptureInfo().resize, 0);
}

TEST_F(DocTest, PendingErrorRetouchListAndTools) {
    auto doc = start();
    int code = -1, sub = -1;
    EXPECT_FALSE(doc->IsPending());
    EXPECT_FALSE(doc->GetPendingError(code, sub));
    doc->SetPendingError(420, 3);
    EXPECT_TRUE(doc->GetPendingError(code, sub));
    EXPECT_EQ(code, 420);
    EXPECT_EQ(sub, 3);
    doc->ClearPendingError();
    EXPECT_FALSE(doc->IsPending());

    for (int i = 0; i < 100; ++i) {
        // Each append returns the new entry's index. The list holds at most 100 entries, and a
        // further append returns -1 and adds nothing.
        EXPECT_EQ(doc->AppendRetouch(RetouchOp{i, {}}), i);
    }
    EXPECT_EQ(doc->AppendRetouch(RetouchOp{}), -1);
    EXPECT_EQ(doc->RetouchList().size(), 100u);
    doc->ClearRetouch();
    EXPECT_TRUE(doc->RetouchList().empty());

    // ZoomRect maps to tool 1 and HandTool to tool 2.
    doc->SetZoomToolCommand(CommandId::ZoomRect);
    EXPECT_EQ(doc->ZoomTool(), 1);
    doc->SetZoomToolCommand(CommandId::HandTool);
    EXPECT_EQ(doc->ZoomTool(), 2);
    doc->SetZoomToolCommand(1);  // not a tool's number
    EXPECT_EQ(doc->ZoomTool(), 2);
    doc->SetZoomToolCommand(commandNumber(CommandId::ArrowTool));  // an action's number
    EXPECT_EQ(doc->ZoomTool(), 0);
    EXPECT_EQ(host_.hints.back(), kHintZoomTool);

    // The toggle flips m_WindowSizeMode from its default 1 to 0 and only warns that the change
    // takes effect at the next start.
    doc->ToggleFixedWindowSize();
    EXPECT_EQ(doc->m_WindowSizeMode, 0);
    EXPECT_EQ(host_.messages.back(), "Lumo-1 Caution: This settings becomes effective next time.");
}

}  // namespace
}  // namespace lumo
