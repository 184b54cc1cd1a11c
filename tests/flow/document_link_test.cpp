// The flow controller and the camera input over the real document and the simulated camera.
#include "flow/document_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "base/virtual_clock.h"
#include "document/kro_doc.h"
#include "flow/buffer_control.h"
#include "flow/ccd_input.h"
#include "flow/flow_control.h"
#include "flow/hints.h"
#include "flow_fakes.h"
#include "process/process_document_link.h"
#include "process/shading_process.h"
#include "senslink/sim_control.h"

namespace lumo {
namespace {

using namespace lumo::testing;

// Fixture that runs the real CKroDoc, seen through a DocumentLink, with the real camera input and
// the simulated camera, and uses logging fakes for the displays and the file output. The clock and
// ScopedClock are declared first, so the virtual clock is installed before the document and the
// components are built. The flow is declared last, so it is destroyed before the parts it points
// to.
class DocumentFlow : public ::testing::Test {
protected:
    DocumentFlow() {
        // Resetting the simulated camera for each fixture lets a test's status counters, such as
        // framesDelivered, count only that test's frames.
        sim::reset();
        sim::Settings settings;
        settings.scene = sim::Scene::Coordinates;  // the cheapest scene to render
        sim::configure(settings);
        camera.SetBufferControl(&table);
        camera.AttachCameraDocument(&link);
        flow.SetBufferControl(&table);
        flow.AttachDocument(&link);
        // These are the same ids the flow tests use: 0 for the camera input, 300 and 301 for the
        // main and sub displays, and 302 for the file output.
        flow.SetInput(0, &camera);
        flow.SetOutput(300, &mainDisplay);
        flow.SetOutput(301, &subDisplay);
        flow.SetOutput(302, &fileOutput);
    }

    VirtualClock clock;
    ScopedClock scoped{clock};
    CKroDoc doc;
    // The link keeps a reference to doc, which is declared just above, so doc exists before the
    // link is made.
    DocumentLink link{doc};
    CKroBufferControl table;
    CKroCCDInput camera;
    CallLog log;
    FakeDisplay mainDisplay{"main", log}, subDisplay{"sub", log};
    FakeOutput fileOutput{"save", log};
    CKroFlowControl flow;
};

// A shot with auto-save and the live window on the left is followed by one live frame. It checks
// what the document records at each stage.
TEST_F(DocumentFlow, ShotAndLiveRunThroughTheDocument) {
    doc.m_LiveWindowLeft = 1;
    doc.m_AutoSave = 1;
    doc.m_FocusTargetState = 0;  // no focus process here
    flow.BuildRoutes();
    ASSERT_EQ(doc.SetResolution(4, 0, 0), 1);
    ASSERT_EQ(doc.SetCameraMode(0), 1);
    ASSERT_EQ(flow.PrepareBuffer(flow.GetStillBufferIndex(), 0), 1);
    // The prepared still buffer is 2252 wide, while the finished shot checked below comes back
    // 2250 wide.
    EXPECT_EQ(table.Fetch(2).width(), 2252);
    EXPECT_EQ(flow.RunCapture(), 1);
    // With the live window on the left, the still goes to the sub display (301). Auto-save then
    // adds the file output (302) before the sub display is reset.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"sub(2)", "save(2)", "sub.reset"}));
    const Image shot = table.Fetch(2);
    EXPECT_EQ(shot.width(), 2250);
    EXPECT_EQ(shot.height(), 1800);
    EXPECT_EQ(doc.Picture().SizeText(), "2250x1800");
    EXPECT_EQ(doc.GetImageState(), ImageState::CapturedSaved);
    EXPECT_EQ(doc.GetCaptureInfo().width, 2250);
    EXPECT_EQ(doc.m_lastResult.load(), 1u);
    EXPECT_FALSE(doc.IsPending());

    ASSERT_EQ(doc.SetCameraMode(1), 1);
    ASSERT_EQ(flow.PrepareBuffer(flow.GetLiveBufferIndex(), 1), 1);
    log.calls.clear();
    EXPECT_EQ(flow.RunLive(), 1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"main(0)"}));
    EXPECT_EQ(doc.m_liveGrab.load(), 1u);
    // Two frames: one for the shot and one for the live run.
    EXPECT_EQ(sim::status().framesDelivered, 2);
}

// A failed capture must post its error code, leave the image state as it was and store 0 as the
// last result.
TEST_F(DocumentFlow, FailuresReachThePendingError) {
    // A still buffer of the wrong size for the chosen resolution.
    ASSERT_EQ(doc.SetResolution(0, 0, 0), 1);
    ASSERT_EQ(doc.SetCameraMode(0), 1);
    flow.BuildRoutes();
    // The slot is made 640x480 directly, without PrepareBuffer, so its size does not match
    // resolution 0. The capture then fails with sub-code 3 under code 110.
    ASSERT_EQ(table.CreateBuffer(2, 640, 480, false), 2);
    const int before = static_cast<int>(doc.GetImageState());
    EXPECT_EQ(flow.RunCapture(), 0);
    int code = 0, sub = 0;
    ASSERT_TRUE(doc.GetPendingError(code, sub));
    EXPECT_EQ(code, 110);
    EXPECT_EQ(sub, 3);
    EXPECT_EQ(static_cast<int>(doc.GetImageState()), before);
    EXPECT_EQ(doc.m_lastResult.load(), 0u);

    doc.ClearPendingError();
    // After the error is cleared, a high-resolution live buffer comes out 1372 wide, and preparing
    // it posts no new error.
    doc.m_highResLive = 1;
    EXPECT_EQ(flow.PrepareBuffer(0, 1), 1);
    EXPECT_EQ(table.Fetch(0).width(), 1372);
    EXPECT_FALSE(doc.IsPending());
}

// This test registers the real shading process at id 105. No save appears in the log, and the shot
// still ends at 2250x1800.
TEST_F(DocumentFlow, ResolutionFourShotIsTrimmedByTheShadingProcess) {
    ProcessDocumentLink processLink{doc};
    CKroShadingProcess shading;
    shading.SetBufferControl(&table);
    shading.AttachProcessDocument(&processLink);
    flow.SetProcess(105, &shading);
    doc.m_LiveWindowLeft = 1;
    doc.m_ShadingOption = 1;
    doc.m_ShadingLevel = 40;
    // The hint makes the process read the shading settings, so it must come after m_ShadingOption
    // and m_ShadingLevel are set.
    shading.OnUpdateHint(hint::kShading);
    flow.BuildRoutes();
    ASSERT_EQ(doc.SetResolution(4, 0, 0), 1);
    ASSERT_EQ(doc.SetCameraMode(0), 1);
    ASSERT_EQ(flow.PrepareBuffer(flow.GetStillBufferIndex(), 0), 1);
    EXPECT_EQ(flow.RunCapture(), 1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"sub(2)", "sub.reset"}));
    EXPECT_EQ(table.Fetch(2).width(), 2250);
    EXPECT_EQ(table.Fetch(2).height(), 1800);
    EXPECT_FALSE(doc.IsPending());
}

// The time taken is when the exposure began, not when the picture was assembled: a Fine shot
// runs for seconds on the simulated camera's clock, and the wall clock here counts one second
// for every 100 ms of it, so the date written names the shot's start to within 100 ms.
TEST_F(DocumentFlow, FineShotIsTakenWhenItsExposureBegins) {
    // A fixed second count that each tick is added to, so the expected dates can be worked out
    // exactly.
    constexpr std::time_t kBase = 1'772'000'000;
    auto tick = [this] {
        // Ticks are tenths of a virtual second. For example, 12 345 ms on the virtual clock is
        // tick 123, which becomes wall second kBase + 123.
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.now()).count() / 100;
    };
    auto dateOfTick = [](long long t) {
        const std::time_t at = kBase + static_cast<std::time_t>(t);
        std::tm tm{};
        gmtime_r(&at, &tm);
        return exifDateTime(tm);
    };
    // The document's wall clock is read through the same tick, so any date it stamps can be
    // compared with dateOfTick.
    doc.SetWallClock([&] {
        const std::time_t at = kBase + static_cast<std::time_t>(tick());
        std::tm tm{};
        gmtime_r(&at, &tm);
        return tm;
    });
    doc.m_LiveWindowLeft = 1;
    doc.m_AutoSave = 0;
    doc.m_FocusTargetState = 0;
    flow.BuildRoutes();
    ASSERT_EQ(doc.SetResolution(0, 0, 0), 1);
    ASSERT_EQ(doc.SetCameraMode(0), 1);
    ASSERT_EQ(flow.PrepareBuffer(flow.GetStillBufferIndex(), 0), 1);
    // Half way into a 100 ms step, so that 50 ms either way stays in it.
    clock.advance(std::chrono::milliseconds(
        150 - std::chrono::duration_cast<std::chrono::milliseconds>(clock.now()).count() % 100));
    // The tick when the capture starts. The shot's recorded date must match this tick, not the
    // tick when the picture is assembled.
    const long long clicked = tick();
    ASSERT_EQ(flow.RunCapture(), 1);
    const long long assembled = tick();
    // Ten ticks is one virtual second. This guards against a shot so short that the clicked and
    // assembled dates could not be told apart.
    ASSERT_GE(assembled - clicked, 10) << "a Fine shot takes over a second";
    const PictureRecord record = doc.Picture().Record();
    EXPECT_EQ(record.origin, PictureOrigin::Shot);
    // The date may also be one tick later than the click, but it must not be the assembled date.
    EXPECT_TRUE(record.taken == dateOfTick(clicked) || record.taken == dateOfTick(clicked + 1))
        << record.taken << " clicked " << dateOfTick(clicked) << " assembled "
        << dateOfTick(assembled);
    EXPECT_TRUE(record.fine);
    EXPECT_EQ(record.make, kCameraMake);
}

}  // namespace
}  // namespace lumo
