/*
 * Tests CKroFlowControl against logging fakes. Components are registered by id: inputs 0–1,
 * processes 100–105, analyses 200–201, outputs 300–303. BuildRoutes turns the document settings
 * into rows of step ids ended by -1. Row 0 is the capture, 1 live, 2 open, 3 retouch, 4 save and 5
 * print, and row 6 is left empty for tests to fill with SetRouteStep. Each executed step logs its
 * name and buffers into the shared CallLog, so the order of calls shows how a route ran. Other
 * checks cover image state, last result, the progress and save windows, stop requests, buffer
 * sizes and display roles.
 */
#include "flow/flow_control.h"

#include <gtest/gtest.h>

#include "flow/buffer_control.h"
#include "flow_fakes.h"

namespace lumo {
namespace {

using namespace lumo::testing;
using Ids = std::vector<int>;

class FlowTest : public ::testing::Test {
protected:
    // Each registration answers 1. Every test starts with all components in place and no routes
    // built.
    FlowTest() {
        flow.SetBufferControl(&table);
        flow.SetProgressWindow(&progress);
        flow.SetSaveWindow(&saveWindow);
        flow.AttachDocument(&doc);
        flow.SetFrame(&frame);
        // The displays get the same buffer table the flow uses.
        mainDisplay.table = &table;
        subDisplay.table = &table;
        EXPECT_EQ(flow.SetInput(0, &camera), 1);
        EXPECT_EQ(flow.SetInput(1, &fileInput), 1);
        EXPECT_EQ(flow.SetProcess(100, &retouch), 1);
        EXPECT_EQ(flow.SetProcess(101, &resize), 1);
        EXPECT_EQ(flow.SetProcess(102, &profile), 1);
        EXPECT_EQ(flow.SetProcess(104, &colour), 1);
        EXPECT_EQ(flow.SetProcess(105, &shading), 1);
        EXPECT_EQ(flow.SetAnalysis(200, &focus), 1);
        EXPECT_EQ(flow.SetOutput(300, &mainDisplay), 1);
        EXPECT_EQ(flow.SetOutput(301, &subDisplay), 1);
        EXPECT_EQ(flow.SetOutput(302, &fileOutput), 1);
        EXPECT_EQ(flow.SetOutput(303, &printer), 1);
        flow.SetFullScreenOutput(&fullScreen);
    }

    // Reads a row up to and including its -1. A row with no -1 gives all kRouteLength steps.
    Ids Route(int row) const {
        Ids ids;
        for (int step = 0; step < CKroFlowControl::kRouteLength; ++step) {
            const int value = flow.GetRouteStep(row, step);
            ids.push_back(value);
            if (value == -1) {
                break;
            }
        }
        return ids;
    }

    struct FullScreen : FullScreenControl {
        explicit FullScreen(CallLog& l) : log(l) {}
        void ShowBuffer(short index) override { log.Add("full(" + std::to_string(index) + ")"); }
        CallLog& log;
    };

    CallLog log;
    CKroBufferControl table;
    FakeDocument doc;
    FakeProgressWindow progress;
    FakeSaveWindow saveWindow;
    FakeFrame frame;
    FakeInput camera{"camera", log};
    FakeInput fileInput{"file", log};
    FakeProcess<CKroItoIProcess> retouch{"retouch", log}, resize{"resize", log},
        profile{"profile", log}, colour{"colour", log}, shading{"shading", log};
    FakeProcess<CKroItoVProcess> focus{"focus", log};
    FakeDisplay mainDisplay{"main", log}, subDisplay{"sub", log};
    FakeOutput fileOutput{"save", log}, printer{"print", log};
    FullScreen fullScreen{log};
    CKroFlowControl flow;
};

TEST_F(FlowTest, RoutesFollowTheSettings) {
    struct Case {
        const char* name;
        RouteSettings settings;
        Ids capture;
        Ids live;
    };
    RouteSettings allOn;
    allOn.autoSave = allOn.focusTargetState = allOn.resizeSave = allOn.imageProfileState = 1;
    allOn.rgbOption = allOn.rgbLive = allOn.shadingOption = allOn.shadingLive = 1;
    // Copies the settings and applies one change, so each case lists only how it differs from its
    // base.
    const auto with = [&](RouteSettings s, auto change) {
        change(s);
        return s;
    };
    // Capture order with everything on: camera, shading 105, colour 104, resize 101, still
    // display, save 302. Live order: camera, focus 200, shading, colour, profile 102, live
    // display.
    const Case cases[] = {
        {"all off, live left", {}, {0, 301, -1}, {0, 300, -1}},
        {"all off, live right",
         with({}, [](auto& s) { s.liveWindowLeft = 0; }),
         {0, 300, -1},
         {0, 301, -1}},
        {"all on", allOn, {0, 105, 104, 101, 301, 302, -1}, {0, 200, 105, 104, 102, 300, -1}},
        {"all on, live right",
         with(allOn, [](auto& s) { s.liveWindowLeft = 0; }),
         {0, 105, 104, 101, 300, 302, -1},
         {0, 200, 105, 104, 102, 301, -1}},
        {"shading live without the option",
         with({}, [](auto& s) { s.shadingLive = 1; }),
         {0, 301, -1},
         {0, 300, -1}},
        {"shading option without live",
         with({}, [](auto& s) { s.shadingOption = 1; }),
         {0, 105, 301, -1},
         {0, 300, -1}},
        {"white area selecting",
         with(allOn, [](auto& s) { s.whiteAreaSelecting = 1; }),
         {0, 105, 104, 101, 301, 302, -1},
         {0, 300, -1}},
        {"black area selecting, high resolution",
         with(allOn, [](auto& s) { s.blackAreaSelecting = 5, s.highResolutionLive = 1; }),
         {0, 105, 104, 101, 301, 302, -1},
         {0, 305, -1}},
        {"high resolution live",
         with(allOn, [](auto& s) { s.highResolutionLive = 1; }),
         {0, 105, 104, 101, 301, 302, -1},
         {0, 200, 105, 104, 305, -1}},
        {"live zoomed",
         with(allOn, [](auto& s) { s.liveAtBaseZoom = 0; }),
         {0, 105, 104, 101, 301, 302, -1},
         {0, 200, 105, 104, 300, -1}},
        {"options are exactly 1",
         with(allOn,
              [](auto& s) {
                  // Every setting is reset, then four options are set to 2. The routes match "all
                  // off", so only the value 1 turns an option on.
                  s = RouteSettings{};
                  s.autoSave = s.rgbOption = s.rgbLive = s.focusTargetState = 2;
              }),
         {0, 301, -1},
         {0, 300, -1}},
    };
    for (const Case& c : cases) {
        doc.settings = c.settings;
        EXPECT_EQ(flow.BuildRoutes(), 1);
        EXPECT_EQ(Route(0), c.capture) << c.name;
        EXPECT_EQ(Route(1), c.live) << c.name;
        // The still display is the sub display (301) when the live window is on the left, and the
        // main display otherwise. Rows 2–5 follow it and never change with the other settings.
        const int still = c.settings.liveWindowLeft == 1 ? 301 : 300;
        EXPECT_EQ(Route(2), (Ids{1, still, -1})) << c.name;
        EXPECT_EQ(Route(3), (Ids{100, still, -1})) << c.name;
        EXPECT_EQ(Route(4), (Ids{302, -1})) << c.name;
        EXPECT_EQ(Route(5), (Ids{303, -1})) << c.name;
        EXPECT_EQ(Route(6), (Ids{-1})) << c.name;
    }
}

// Hint 0x4 builds nothing, while hint 0x2 builds the routes and sets the display roles. With
// high-resolution live, building leaves the roles alone, and the live run switches them.
TEST_F(FlowTest, BuildingTheLiveRouteSetsDisplayRolesUnlessFullScreen) {
    doc.settings.liveWindowLeft = 0;
    flow.OnUpdateHint(0x4);  // not the controller's hint
    EXPECT_EQ(Route(1), (Ids{-1}));
    flow.OnUpdateHint(0x2);
    EXPECT_EQ(Route(1), (Ids{0, 301, -1}));
    EXPECT_EQ(mainDisplay.role, kStillOnMain);
    EXPECT_EQ(subDisplay.role, kLiveOnSub);
    doc.settings.liveWindowLeft = 1;
    doc.settings.highResolutionLive = 1;
    flow.BuildRoutes();
    EXPECT_EQ(mainDisplay.role, kStillOnMain);
    flow.RunLive();
    EXPECT_EQ(mainDisplay.role, kLiveOnMain);
    EXPECT_EQ(subDisplay.role, kStillOnSub);
}

// Ids outside the registered ranges and a null component are refused. Route cells are limited to
// rows 0–6 and steps 0–9.
TEST_F(FlowTest, RegistrationAndRouteStepsRefuseWrongIds) {
    FakeOutput extra{"x", log};
    FakeProcess<CKroItoIProcess> process{"p", log};
    FakeProcess<CKroItoVProcess> analysis{"a", log};
    EXPECT_EQ(flow.SetOutput(304, &extra), 0);
    EXPECT_EQ(flow.SetOutput(299, &extra), 0);
    EXPECT_EQ(flow.SetOutput(300, nullptr), 0);
    EXPECT_EQ(flow.SetProcess(106, &process), 0);
    EXPECT_EQ(flow.SetProcess(99, &process), 0);
    EXPECT_EQ(flow.SetAnalysis(202, &analysis), 0);
    EXPECT_EQ(flow.SetInput(2, &camera), 0);
    EXPECT_EQ(flow.SetInput(-1, &camera), 0);
    EXPECT_EQ(flow.SetAnalysis(201, &analysis), 1);
    EXPECT_EQ(flow.SetRouteStep(0, 10, 302), 0);
    EXPECT_EQ(flow.SetRouteStep(0, -1, 302), 0);
    EXPECT_EQ(flow.SetRouteStep(7, 0, 302), 0);
    EXPECT_EQ(Route(0), (Ids{-1}));
    // Row 6, step 9 is the last valid cell.
    EXPECT_EQ(flow.SetRouteStep(6, 9, 302), 1);
    EXPECT_EQ(flow.GetRouteStep(6, 9), 302);
}

// A refused row answers 0 and keeps the stop request. A valid but empty row also answers 0, yet
// clears the request.
TEST_F(FlowTest, InvalidRowsAndEmptyRoutesAnswerZero) {
    flow.BuildRoutes();
    flow.RequestStop();
    for (int row : {-1, 7, 100}) {
        EXPECT_EQ(flow.ExecuteRoute(row), 0) << row;
    }
    EXPECT_TRUE(flow.IsStopRequested());  // refused rows leave the request alone
    EXPECT_EQ(flow.ExecuteRoute(6), 0);
    EXPECT_FALSE(flow.IsStopRequested());
    EXPECT_TRUE(log.calls.empty());
}

// The live route runs every step on slot 0, and the capture route on slot 2. A step answering 0
// ends the route at once, so no resize, display or save follows the failing colour step.
TEST_F(FlowTest, StepsGetTheirBuffersAndAFailingStepEndsTheRoute) {
    RouteSettings s;
    s.focusTargetState = s.shadingOption = s.shadingLive = s.rgbLive = s.imageProfileState = 1;
    s.rgbOption = s.resizeSave = s.autoSave = 1;
    doc.settings = s;
    flow.BuildRoutes();
    EXPECT_EQ(flow.RunLive(), 1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"camera(0)", "focus(0,0)", "shading(0,0)",
                                                   "colour(0,0)", "profile(0,0)", "main(0)"}));
    EXPECT_EQ(doc.liveGrab, 1);
    // The document's last result keeps the -1 it started with.
    EXPECT_EQ(doc.lastResult, -1);  // the live route keeps no result

    log.calls.clear();
    colour.answer = 0;
    EXPECT_EQ(flow.RunCapture(), 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"camera(2)", "shading(2,2)", "colour(2,2)"}));
    EXPECT_EQ(doc.liveGrab, 0);

    log.calls.clear();
    colour.answer = 1;
    EXPECT_EQ(flow.RunCapture(), 1);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"camera(2)", "shading(2,2)", "colour(2,2)", "resize(2,2)",
                                        "sub(2)", "save(2)", "sub.reset"}));

    log.calls.clear();
    EXPECT_EQ(flow.RunSave(), 1);
    EXPECT_EQ(flow.RunPrint(), 1);
    EXPECT_EQ(flow.RunRetouch(), 1);
    // The retouch row shows its result on the sub display ("sub.show"). Save and print each log a
    // single call.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"save(2)", "print(2)", "retouch(2,2)", "sub(2)",
                                                   "sub.show"}));
}

// An unregistered or unknown id ends the route and answers the previous step's result, or 0 when
// nothing ran before it. The print step never runs in any case.
TEST_F(FlowTest, EndMarkersUnknownIdsAndNoiseCutKeepThePreviousResult) {
    struct Case {
        Ids steps;
        int expected;
    };
    const Case cases[] = {
        {{-1}, 0},       {{201}, 0}, {{42, 302}, 0},  {{302, 201, 303}, 1},
        {{302, 103}, 1}, {{103}, 0}, {{302, 999}, 1}, {{302, 305}, 1},
    };
    for (const Case& c : cases) {
        // All ten cells are written, so no id left from the previous case stays after the new
        // steps.
        for (int step = 0; step < 10; ++step) {
            flow.SetRouteStep(6, step,
                              step < static_cast<int>(c.steps.size()) ? c.steps[step] : -1);
        }
        log.calls.clear();
        EXPECT_EQ(flow.ExecuteRoute(6), c.expected) << ::testing::PrintToString(c.steps);
        EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "print(2)"), 0)
            << "a step after an unknown id ran";
    }
}

// The camera asks to stop while it runs. The route ends after the camera and still answers 1, and
// the closing "sub.reset" still runs.
TEST_F(FlowTest, StopRequestEndsTheRouteAfterTheRunningStep) {
    doc.settings.rgbOption = 1;
    flow.BuildRoutes();
    camera.behaviour.during = [this] { flow.RequestStop(); };
    EXPECT_EQ(flow.RunCapture(), 1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"camera(2)", "sub.reset"}));
    EXPECT_FALSE(flow.IsStopRequested());
    // The next route starts with the request cleared.
    camera.behaviour.during = nullptr;
    log.calls.clear();
    EXPECT_EQ(flow.RunCapture(), 1);
    // With rgbOption the capture is camera, colour, sub display, then "sub.reset": four calls.
    EXPECT_EQ(log.calls.size(), 4u);
    // A stop requested during a failing step: the route fails and the request is cleared.
    camera.behaviour = {0, [this] { flow.RequestStop(); }};
    EXPECT_EQ(flow.RunCapture(), 0);
    EXPECT_FALSE(flow.IsStopRequested());
}

// Capture with auto-save and resize sets Captured, or CapturedSaved when the save works. A failed
// save stores last result 0. A failed resize keeps 1. A failed shot keeps the earlier state.
// Time-lapse behaves the same. Open sets Loaded and never touches the last result. Saving adds
// "Saved" to Loaded or Captured, and leaves None as it is.
TEST_F(FlowTest, ImageStateAndLastResultAfterEachRoute) {
    doc.settings.autoSave = 1;
    doc.settings.resizeSave = 1;
    flow.BuildRoutes();
    using D = FlowDocument;
    struct Case {
        const char* name;
        int route;
        int before;
        int cameraAnswer, resizeAnswer, saveAnswer, fileAnswer;
        bool timeLapse;
        int after;
        int lastResult;
    };
    const Case cases[] = {
        {"shot saved", 0, D::kStateNone, 1, 1, 1, 1, false, D::kStateCapturedSaved, 1},
        {"shot, save fails", 0, D::kStateLoaded, 1, 1, 0, 1, false, D::kStateCaptured, 0},
        {"shot, resize fails", 0, D::kStateNone, 1, 0, 1, 1, false, D::kStateCaptured, 1},
        {"shot fails", 0, D::kStateLoadedSaved, 0, 1, 1, 1, false, D::kStateLoadedSaved, 0},
        {"time-lapse shot saved", 0, D::kStateNone, 1, 1, 1, 1, true, D::kStateCapturedSaved, 1},
        {"time-lapse save fails", 0, D::kStateNone, 1, 1, 0, 1, true, D::kStateCaptured, 0},
        {"time-lapse shot fails", 0, D::kStateLoaded, 0, 1, 1, 1, true, D::kStateLoaded, 0},
        {"open", 2, D::kStateCapturedSaved, 1, 1, 1, 1, false, D::kStateLoaded, -1},
        {"open fails", 2, D::kStateCaptured, 1, 1, 1, 0, false, D::kStateCaptured, -1},
        {"save loaded", 4, D::kStateLoaded, 1, 1, 1, 1, false, D::kStateLoadedSaved, 1},
        {"save captured", 4, D::kStateCaptured, 1, 1, 1, 1, false, D::kStateCapturedSaved, 1},
        {"save fails", 4, D::kStateLoaded, 1, 1, 0, 1, false, D::kStateLoaded, 0},
        {"save nothing", 4, D::kStateNone, 1, 1, 1, 1, false, D::kStateNone, 1},
    };
    for (const Case& c : cases) {
        doc.imageState = c.before;
        // Starting from -1 shows which routes write a last result.
        doc.lastResult = -1;
        doc.timeLapse = c.timeLapse;
        camera.behaviour.answer = c.cameraAnswer;
        resize.answer = c.resizeAnswer;
        fileOutput.behaviour.answer = c.saveAnswer;
        fileInput.behaviour.answer = c.fileAnswer;
        flow.ExecuteRoute(c.route);
        EXPECT_EQ(doc.imageState, c.after) << c.name;
        EXPECT_EQ(doc.lastResult, c.lastResult) << c.name;
        // No route leaves the save or progress window open.
        EXPECT_FALSE(saveWindow.shown.load()) << c.name;
        EXPECT_FALSE(progress.shown.load()) << c.name;
    }
}

// Row 6 holds only the resize step (101). It succeeds, yet the image state stays as it was.
TEST_F(FlowTest, ResizeAloneDoesNotMarkThePictureSaved) {
    flow.SetRouteStep(6, 0, 101);
    for (int state : {FlowDocument::kStateCaptured, FlowDocument::kStateLoaded}) {
        doc.imageState = state;
        EXPECT_EQ(flow.ExecuteRoute(6), 1);
        EXPECT_EQ(doc.imageState, state);
    }
}

// fullSize 1 shows "assembling image", while 0 and 2 show "in exposure operation". Each run begins
// at 0%, and pressing Stop ends with the terminating text.
TEST_F(FlowTest, ProgressWindowShowsTheShotKindAndStopTurnsIntoAnAbort) {
    flow.BuildRoutes();
    struct Case {
        int fullSize;
        const char* running;
    };
    for (const Case& c :
         {Case{0, "in exposure operation...(40%)"}, Case{1, "assembling image...(40%)"},
          Case{2, "in exposure operation...(40%)"}}) {
        doc.fullSize = c.fullSize;
        doc.percent = 40;
        doc.abortFlag = 0;
        // While the camera step is blocked here, the window's texts and the abort flag still
        // change. They are updated apart from this call, and the stop press turns into abortFlag
        // 1.
        camera.behaviour.during = [this] {
            EXPECT_TRUE(progress.shown.load());
            EXPECT_TRUE(WaitFor([this] { return progress.Texts().size() >= 2; }));
            progress.stopPressed = true;
            // The shot ends when the camera sees the abort.
            EXPECT_TRUE(WaitFor([this] { return doc.abortFlag.load() == 1; }));
        };
        camera.behaviour.answer = 0;
        EXPECT_EQ(flow.RunCapture(), 0);
        EXPECT_EQ(progress.title, "LUMO-1C in exposure operation");
        const auto texts = progress.Texts();
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[0], "in exposure operation...(0%)");
        EXPECT_EQ(texts[1], c.running);
        EXPECT_EQ(texts.back(), "terminating operation. Please wait.");
        EXPECT_FALSE(progress.shown.load());
        EXPECT_EQ(doc.lastResult, 0);
    }
}

// Neither window is shown during a time-lapse shot, and neither receives any text.
TEST_F(FlowTest, TimeLapseShotsRunWithoutProgressOrAnimation) {
    doc.settings.autoSave = 1;
    doc.timeLapse = true;
    flow.BuildRoutes();
    camera.behaviour.during = [this] { EXPECT_FALSE(progress.shown.load()); };
    fileOutput.behaviour.during = [this] { EXPECT_FALSE(saveWindow.shown.load()); };
    EXPECT_EQ(flow.RunCapture(), 1);
    EXPECT_TRUE(progress.Texts().empty());
    EXPECT_TRUE(saveWindow.Texts().empty());
}

// The save window cycles "-", "\\", "|", "/" and back to "-" while the file output is blocked. The
// 10-second wait gives the animation time to show five frames.
TEST_F(FlowTest, SaveAnimationCyclesWhileTheFileIsWritten) {
    fileOutput.behaviour.during = [this] {
        EXPECT_TRUE(saveWindow.shown.load());
        EXPECT_TRUE(
            WaitFor([this] { return saveWindow.Texts().size() >= 5; }, std::chrono::seconds(10)));
    };
    flow.BuildRoutes();
    EXPECT_EQ(flow.RunSave(), 1);
    const auto texts = saveWindow.Texts();
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5),
              (std::vector<std::string>{"Save Now -", "Save Now \\", "Save Now |", "Save Now /",
                                        "Save Now -"}));
    EXPECT_FALSE(saveWindow.shown.load());
}

// A non-zero argument measures black balance, and zero measures white. Each measurement answers
// with the camera's result and leaves fullSize at 2. Only a failure posts a message to the frame.
TEST_F(FlowTest, BalanceMeasurementReportsFailureAndSetsTheFullSizeFlag) {
    struct Case {
        int black;
        int answer;
        const char* title;
        const char* text;
        const char* call;
        std::vector<std::string> frameLog;
    };
    const Case cases[] = {
        {0,
         1,
         "LUMO-1C measuring white balance",
         "measuring white balance...(0%)",
         "camera.white",
         {}},
        {1,
         0,
         "LUMO-1C measuring black balance",
         "measuring black balance...(0%)",
         "camera.black",
         {"message BlackBalance failed"}},
        {0,
         0,
         "LUMO-1C measuring white balance",
         "measuring white balance...(0%)",
         "camera.white",
         {"message WhiteBalance failed"}},
    };
    for (const Case& c : cases) {
        log.calls.clear();
        frame.log.clear();
        camera.behaviour.answer = c.answer;
        EXPECT_EQ(flow.MeasureBalance(c.black), static_cast<unsigned long>(c.answer));
        EXPECT_EQ(doc.fullSize, 2);
        EXPECT_EQ(progress.title, c.title);
        EXPECT_EQ(progress.Texts().front(), c.text);
        EXPECT_EQ(log.calls, (std::vector<std::string>{c.call}));
        EXPECT_EQ(frame.log, c.frameLog);
        EXPECT_FALSE(progress.shown.load());
    }
}

// With dir90 set, the live buffer is 512 wide and 686 tall. A zero shot width is refused with
// pending code 1 and sub-code 1, and the slot keeps its old picture. Slot 11 is refused.
TEST_F(FlowTest, PrepareBufferUsesTheSizesAndReportsRefusal) {
    doc.dir90 = true;
    EXPECT_EQ(flow.PrepareBuffer(0, 1), 1);
    EXPECT_EQ(table.Fetch(0).width(), 512);
    EXPECT_EQ(table.Fetch(0).height(), 686);
    doc.dir90 = false;
    doc.shotWidth = 2250;
    doc.shotHeight = 1800;
    EXPECT_EQ(flow.PrepareBuffer(2, 0), 1);
    EXPECT_EQ(table.Fetch(2).width(), 2250);
    EXPECT_EQ(doc.pendingCode, 0);
    doc.shotWidth = 0;
    EXPECT_EQ(flow.PrepareBuffer(2, 0), 0);
    EXPECT_EQ(doc.pendingCode, 1);
    EXPECT_EQ(doc.pendingSub, 1);
    EXPECT_EQ(table.Fetch(2).width(), 2250);
    EXPECT_EQ(flow.PrepareBuffer(11, 1), 0);
}

// Swapping moves the still to slot 0 and the live view to slot 2. It clears the pending error and
// the white rectangle, and rebuilds the live route. Both slots get their own copies of the still.
TEST_F(FlowTest, SwapDisplaysExchangesBuffersWithIndependentCopies) {
    flow.BuildRoutes();
    Image still = Image::create(8, 4, PixelFormat::BGR24);
    still.row(0)[0] = 9;
    table.SetCurrentStill(still);
    doc.pendingCode = 110;
    doc.settings.liveWindowLeft = 0;  // toggled by the main frame before the call
    EXPECT_EQ(flow.SwapDisplays(), 1);
    EXPECT_EQ(flow.GetStillBufferIndex(), 0);
    EXPECT_EQ(flow.GetLiveBufferIndex(), 2);
    EXPECT_EQ(doc.pendingCode, 0);
    EXPECT_EQ(doc.whiteRectCleared, 1);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"main.store(0)", "sub.store(2)", "main.zoom", "sub.zoom"}));
    EXPECT_EQ(frame.log,
              (std::vector<std::string>{"disable", "refresh 2048 stop", "refresh 4096 stop"}));
    EXPECT_EQ(mainDisplay.role, kStillOnMain);
    EXPECT_EQ(subDisplay.role, kLiveOnSub);
    EXPECT_EQ(Route(1), (Ids{0, 301, -1}));
    Image live = table.Fetch(2), kept = table.Fetch(0);
    ASSERT_FALSE(live.isNull());
    ASSERT_FALSE(kept.isNull());
    EXPECT_FALSE(live.sharesPixelsWith(kept));
    EXPECT_FALSE(live.sharesPixelsWith(still));
    EXPECT_EQ(live.row(0)[0], 9);
    EXPECT_EQ(kept.row(0)[0], 9);
    // The live and capture routes now use the exchanged buffers.
    log.calls.clear();
    flow.RunLive();
    flow.RunCapture();
    // The live route now runs on slot 2 and the sub display. The capture runs on slot 0, with the
    // main display and "main.reset".
    EXPECT_EQ(log.calls, (std::vector<std::string>{"camera(2)", "sub(2)", "camera(0)", "main(0)",
                                                   "main.reset"}));
}

// Preview pane n is loaded into buffer 3 + n, and only panes 0–7 are accepted. A failed load shows
// nothing. A failed open still resets and shows the sub display.
TEST_F(FlowTest, OpenAndPreviewsUseTheFileInput) {
    struct Previews : PreviewControl {
        void ShowPreview(short buffer, int pane) override {
            shown.push_back(std::to_string(buffer) + "@" + std::to_string(pane));
        }
        std::vector<std::string> shown;
    } previews;
    flow.SetThumbnailView(&previews);
    EXPECT_EQ(flow.LoadPreview(0), 1);
    EXPECT_EQ(flow.LoadPreview(3), 1);
    EXPECT_EQ(flow.LoadPreview(8), 0);
    EXPECT_EQ(flow.LoadPreview(-1), 0);
    fileInput.behaviour.answer = 0;
    EXPECT_EQ(flow.LoadPreview(1), 0);
    EXPECT_EQ(previews.shown, (std::vector<std::string>{"3@0", "6@3"}));
    flow.BuildRoutes();
    log.calls.clear();
    EXPECT_EQ(flow.RunOpen(), 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"file(2)", "sub.reset", "sub.show"}));
}

}  // namespace
}  // namespace lumo
