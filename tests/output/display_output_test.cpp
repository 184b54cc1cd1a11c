/*
 * Drives CKroDisplayOutput against a document from DocTest, a CKroBufferControl buffer table and
 * FakeSurface. FakeSurface applies stills and view resets straight to the output's DisplayView and
 * counts wake-ups, stills and refreshes. Execute(slot) takes the slot's frame and, depending on
 * the role, either posts live frames to the mailbox or makes a still the buffer table's current
 * still. OnUpdateHint pulls document settings into the view, and pointer drags in the view write
 * positions and balance areas back to the document. SetUp wires all of these and a refresh
 * callback that records each hint before any test runs.
 */
#include "output/display_output.h"

#include <gtest/gtest.h>

#include <cstring>

#include "document/doc_fixture.h"
#include "flow/buffer_control.h"
#include "flow/hints.h"
#include "output/display_document_link.h"

namespace lumo {
namespace {

// Stands in for the pane: applies everything at once on the calling thread.
struct FakeSurface : DisplaySurface {
    // The surface keeps a reference to the output's view; in the fixture it is declared after out,
    // so it is built after the view exists and destroyed before it.
    explicit FakeSurface(DisplayView& v) : view(v) {}
    void liveFrameReady() override { ++wakes; }
    void showStill(const Image& picture, bool reset) override {
        view.setStillImage(picture);
        if (reset) {
            view.resetView();
        }
        ++stills;
    }
    void resetView() override { view.resetView(); }
    void setRole(int role) override { view.setRole(role); }
    void refresh() override { ++refreshes; }
    DisplayView& view;
    int wakes = 0, stills = 0, refreshes = 0;
};

// Every byte is set to v, so each B, G and R channel of every pixel is v.
Image filled(int w, int h, std::uint8_t v) {
    Image img = Image::create(w, h, PixelFormat::BGR24);
    std::memset(img.bits(), v, img.byteSize());
    return img;
}

class DisplayOutputTest : public testing_support::DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        doc = start();
        out.SetBufferControl(&table);
        link = std::make_unique<DisplayDocumentLink>(*doc);
        out.AttachDisplayDocument(link.get());
        out.SetSurface(&surface);
        // Every refresh in these tests must ask for live to stop; the hints are recorded for
        // LiveZoomKeepsTheBaseFlagAndRebuildsRoutes.
        out.SetRefresh([this](std::uint32_t hint, bool stopLive) {
            refreshes.push_back(hint);
            EXPECT_TRUE(stopLive);
        });
        out.View().setPaneSize(686, 512);
    }
    std::unique_ptr<CKroDoc> doc;
    std::unique_ptr<DisplayDocumentLink> link;
    CKroBufferControl table;
    CKroDisplayOutput out{false, false};
    FakeSurface surface{out.View()};
    std::vector<std::uint32_t> refreshes;
};

// The mailbox holds only the newest frame (6), and a second Execute does not wake the pane again
// while a wake-up is pending. An empty slot makes Execute return 0 and leaves pending error 410
// with sub-code 1 in the document.
TEST_F(DisplayOutputTest, LiveFramesGoToTheMailboxAndWakeThePaneOnce) {
    out.SetRole(kLiveOnMain);
    EXPECT_TRUE(out.View().isLiveRole());
    table.StoreBuffer(0, filled(686, 512, 5));
    EXPECT_EQ(out.Execute(0), 1);
    table.StoreBuffer(0, filled(686, 512, 6));
    EXPECT_EQ(out.Execute(0), 1);
    EXPECT_EQ(surface.wakes, 1);  // the first wake-up is still pending
    const Image* shown = out.Mailbox().take();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->bits()[0], 6);
    EXPECT_EQ(table.Fetch(0).bits()[0], 6);  // the slot keeps its frame, untouched

    EXPECT_EQ(out.Execute(7), 0);  // empty slot
    int code = 0, sub = 0;
    ASSERT_TRUE(doc->GetPendingError(code, sub));
    EXPECT_EQ(code, 410);
    EXPECT_EQ(sub, 1);
}

// With a still role, Execute copies the slot into the current still rather than sharing pixels,
// shows it once, and fits it: 686 / 1372 gives zoom 50. The capture width is also passed to the
// document. StoreCurrentStill(0) copies it back into slot 0 as another separate copy.
TEST_F(DisplayOutputTest, StillBecomesTheCurrentStillAsACopy) {
    out.SetRole(kStillOnMain);
    const Image shot = filled(1372, 1024, 9);
    table.StoreBuffer(2, shot);
    EXPECT_EQ(out.Execute(2), 1);
    const Image still = table.GetCurrentStill();
    ASSERT_FALSE(still.isNull());
    EXPECT_FALSE(still.sharesPixelsWith(shot));
    EXPECT_EQ(still.bits()[100], 9);
    EXPECT_EQ(surface.stills, 1);
    EXPECT_DOUBLE_EQ(out.View().geometry().zoom(), 50);  // fitted
    EXPECT_EQ(doc->GetCaptureInfo().width, 1372);
    EXPECT_EQ(out.StoreCurrentStill(0), 1);
    EXPECT_FALSE(table.Fetch(0).sharesPixelsWith(still));
    EXPECT_EQ(table.Fetch(0).bits()[100], 9);
    const Image* live = out.Mailbox().take();  // shown as live until the next frame
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->width(), 1372);
}

// Only a single hint bit is handled. Under rotate/reverse mode 2 the focus position maps to 686 -
// 500 = 186 and 512 - 300 = 212, so a drag of +10, +10 in the view moves the document position by
// -10, -10.
TEST_F(DisplayOutputTest, HintReadsTheDocumentAndDragsWriteItBack) {
    out.SetRole(kLiveOnMain);
    doc->m_RotateReverseMode = 2;
    doc->m_FocusTargetState = 1;
    doc->m_FocusTargetDocking = 0;
    doc->m_AeAreaDisplayState = 0;
    doc->m_FocusPosition_x = 500;
    doc->m_FocusPosition_y = 300;
    out.OnUpdateHint(hint::kStillDisplay | hint::kLiveDisplay);  // not a single bit: ignored
    EXPECT_EQ(surface.refreshes, 0);
    out.OnUpdateHint(hint::kLiveDisplay);
    EXPECT_EQ(surface.refreshes, 1);
    EXPECT_EQ(out.View().liveFigures().focusMark.center(), (ViewPoint{186, 212}));

    out.View().setFrameSize(686, 512);
    out.View().press({186, 212}, PointerButton::Left);
    out.View().move({196, 222});
    out.View().release({196, 222}, PointerButton::Left);
    EXPECT_EQ(doc->m_FocusPosition_x, 490);
    EXPECT_EQ(doc->m_FocusPosition_y, 290);
}

// Zooming out from the fitted view clears m_liveAtBaseZoom, zooming in again sets it, and
// FitToScreen after a further ZoomIn leaves it set. Each of the four zoom calls refreshes with
// hint 0x2.
TEST_F(DisplayOutputTest, LiveZoomKeepsTheBaseFlagAndRebuildsRoutes) {
    out.SetRole(kLiveOnMain);
    out.View().setFrameSize(686, 512);
    out.ZoomOut();
    EXPECT_EQ(doc->m_liveAtBaseZoom.load(), 0u);
    out.ZoomIn();
    EXPECT_EQ(doc->m_liveAtBaseZoom.load(), 1u);
    out.ZoomIn();
    out.FitToScreen();
    EXPECT_EQ(doc->m_liveAtBaseZoom.load(), 1u);
    EXPECT_EQ(refreshes, (std::vector<std::uint32_t>{0x2, 0x2, 0x2, 0x2}));
}

// Measuring tool 2 makes a click set a white balance point whose area spans 2 pixels each way (298
// to 302). A click at row 508 is refused: no area is stored, the host shows the caution text with
// its "Lumo-1 Caution: " prefix, and MakeWhitebalanceRect returns 0.
TEST_F(DisplayOutputTest, BalanceAreasReachTheDocumentOrTheCaution) {
    out.SetRole(kLiveOnMain);
    out.View().setFrameSize(686, 512);
    doc->SetMeasuringTool(2);
    out.OnUpdateHint(hint::kLiveDisplay);
    out.View().press({300, 100}, PointerButton::Left);
    out.View().release({300, 100}, PointerButton::Left);
    EXPECT_TRUE(doc->WhiteBalanceRectSet());
    EXPECT_EQ(doc->WhiteBalanceRect().left, 298);
    EXPECT_EQ(doc->WhiteBalanceRect().bottom, 102);
    EXPECT_EQ(out.MakeWhitebalanceRect(0, 0), 1);

    doc->ClearWhiteBalanceRect();
    out.View().press({300, 508}, PointerButton::Left);
    out.View().release({300, 508}, PointerButton::Left);
    EXPECT_FALSE(doc->WhiteBalanceRectSet());
    ASSERT_FALSE(host_.messages.empty());
    EXPECT_EQ(host_.messages.back(),
              "Lumo-1 Caution: White balance point is out of measurement area.\n"
              "Please set point again.");
    EXPECT_EQ(out.MakeWhitebalanceRect(0, 0), 0);

    out.SetRole(kStillOnMain);  // only the live display converts balance areas
    EXPECT_EQ(out.MakeWhitebalanceRect(0, 0), 0);
}

// For this 1372 x 1024 still, the bar starts at 437, 907. A dragged position is kept across calls
// and reset only when the next still arrives through Execute.
TEST_F(DisplayOutputTest, ScaleBarStartsAtItsDefaultAfterANewStill) {
    out.SetRole(kStillOnMain);
    doc->m_ShootExposureMode = 5;  // full-size shots: bar sizes as calibrated
    doc->m_ResizeSave = 0;
    table.StoreBuffer(2, filled(1372, 1024, 1));
    ASSERT_EQ(out.Execute(2), 1);
    EXPECT_EQ(out.PlaceScaleBar(600, 30, true), (ViewPoint{437, 907}));
    out.ScaleBar().dragTo({100, 100}, 1372, 1024);
    EXPECT_EQ(out.PlaceScaleBar(600, 30, true), (ViewPoint{100, 100}));  // kept
    ASSERT_EQ(out.Execute(2), 1);
    EXPECT_EQ(out.PlaceScaleBar(600, 30, true), (ViewPoint{437, 907}));
}

// Out-of-range values such as 4 and -1 leave both the output's role and the view's role unchanged.
TEST_F(DisplayOutputTest, RolesOutsideTheFourAreRefused) {
    out.SetRole(kLiveOnSub);
    out.SetRole(4);
    out.SetRole(-1);
    EXPECT_EQ(out.GetRole(), kLiveOnSub);
    EXPECT_EQ(out.View().role(), kLiveOnSub);
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// Switched on, the live frames and the stills shown give histograms; clip marking changes only
// the shown copy.
TEST_F(DisplayOutputTest, HistogramAndClipMarkingWhenSwitchedOn) {
    // An all-white 8 x 4 frame gives 32 clipped pixels, all in luminance bin 255. Each take comes
    // after WaitForHistogram, and take empties the store, so a second take fails. Clip marking
    // paints only the mailbox copy red (BGR: blue 0, red 255), while the slot keeps 255. The 6 x 2
    // still fills red bin 9 with its 12 pixels.
    out.SetRole(kLiveOnMain);
    FrameHistogram h;
    table.StoreBuffer(0, filled(8, 4, 255));
    ASSERT_EQ(out.Execute(0), 1);
    out.WaitForHistogram();
    EXPECT_FALSE(out.Histograms().take(h));  // off

    out.SetHistogramOn(true);
    out.SetClipMarking(true);
    ASSERT_EQ(out.Execute(0), 1);
    out.WaitForHistogram();
    ASSERT_TRUE(out.Histograms().take(h));
    EXPECT_EQ(h.clippedWhite, 32u);
    EXPECT_EQ(h.counts[FrameHistogram::kLuminance][255], 32u);
    EXPECT_FALSE(out.Histograms().take(h));  // taken
    const Image* shown = out.Mailbox().take();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->bits()[0], 0);  // marked red in the copy
    EXPECT_EQ(shown->bits()[2], 255);
    EXPECT_EQ(table.Fetch(0).bits()[0], 255);

    out.SetRole(kStillOnMain);
    table.StoreBuffer(2, filled(6, 2, 9));
    ASSERT_EQ(out.Execute(2), 1);
    out.WaitForHistogram();
    ASSERT_TRUE(out.Histograms().take(h));
    EXPECT_EQ(h.counts[FrameHistogram::kRed][9], 12u);
}

}  // namespace
}  // namespace lumo
