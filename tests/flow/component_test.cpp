#include "flow/component.h"

#include <gtest/gtest.h>

#include "base/virtual_clock.h"
#include "document/kro_doc.h"
#include "flow/buffer_control.h"
#include "flow/flow_control.h"
#include "flow_fakes.h"

namespace lumo {
namespace {

// A process built on the base helpers the way every component is: take, work, give back,
// and on a failure point set its own code.
class InvertProcess : public CKroItoIProcess {
public:
    int failAt = 0;
    int Execute(short source, short destination) override {
        Image picture = TakeBuffer(source);
        if (picture.isNull()) {
            return Fail(250, 1);
        }
        if (failAt == 2) {
            GiveBackBuffer(destination, picture);
            return Fail(250, 2);
        }
        for (int y = 0; y < picture.height(); ++y) {
            std::uint8_t* row = picture.row(y);
            for (int x = 0; x < 3 * picture.width(); ++x) {
                row[x] = static_cast<std::uint8_t>(255 - row[x]);
            }
        }
        GiveBackBuffer(destination, picture);
        return 1;
    }
};

// A component registered only to hold its place in a route (a step not built yet) does no work
// of its own and lets the route run on to the display.
TEST(ComponentBase, PlaceholdersPassTheRouteOn) {
    namespace cid = component_id;
    testing::CallLog log;
    CKroBufferControl table;
    testing::FakeDocument doc;
    testing::FakeInput camera{"camera", log};
    testing::FakeDisplay mainDisplay{"main", log}, subDisplay{"sub", log};
    CKroItoIProcess shading;
    CKroItoIProcess colour;
    CKroItoVProcess focus;
    CKroFlowControl flow;
    flow.SetBufferControl(&table);
    flow.AttachDocument(&doc);
    ASSERT_EQ(flow.SetInput(cid::kCameraInput, &camera), 1);
    ASSERT_EQ(flow.SetProcess(cid::kShading, &shading), 1);
    ASSERT_EQ(flow.SetProcess(cid::kColour, &colour), 1);
    ASSERT_EQ(flow.SetAnalysis(cid::kFocus, &focus), 1);
    ASSERT_EQ(flow.SetOutput(cid::kMainDisplay, &mainDisplay), 1);
    ASSERT_EQ(flow.SetOutput(cid::kSubDisplay, &subDisplay), 1);
    doc.settings.focusTargetState = doc.settings.shadingOption = doc.settings.shadingLive = 1;
    doc.settings.rgbLive = 1;
    flow.BuildRoutes();

    EXPECT_EQ(flow.RunLive(), 1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"camera(0)", "main(0)"}));
}

TEST(ComponentBase, WorksInPlaceAndLeavesTheSlotValidOnFailure) {
    VirtualClock clock;
    ScopedClock scoped{clock};
    CKroDoc doc;
    CKroBufferControl table;
    InvertProcess process;
    process.SetBufferControl(&table);
    process.SetErrorReport(&doc);
    ASSERT_EQ(table.CreateBuffer(2, 5, 3, false), 2);
    const Image before = table.Fetch(2);

    EXPECT_EQ(process.Execute(2, 2), 1);
    EXPECT_TRUE(table.Fetch(2).sharesPixelsWith(before));
    EXPECT_EQ(before.row(2)[14], 255);

    process.failAt = 2;
    EXPECT_EQ(process.Execute(2, 2), 0);
    EXPECT_TRUE(table.Fetch(2).sharesPixelsWith(before));
    int code = 0, sub = 0;
    ASSERT_TRUE(doc.GetPendingError(code, sub));
    EXPECT_EQ(code, 250);
    EXPECT_EQ(sub, 2);

    EXPECT_EQ(process.Execute(7, 7), 0);  // an empty slot
    ASSERT_TRUE(doc.GetPendingError(code, sub));
    EXPECT_EQ(sub, 1);
    EXPECT_EQ(process.Execute(11, 11), 0);  // out of range
}

}  // namespace
}  // namespace lumo
