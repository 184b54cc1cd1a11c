// A user draws on the still picture through the palette, edits what was drawn and saves with
// the annotations burnt in.

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <cstring>

#include "annotation/ui/tool_palette.h"
#include "app/ui/annotation_tools.h"
#include "frame_fixture.h"
#include "imaging/image_file.h"
#include "output/display_view.h"
#include "output/ui/annotation_host.h"

namespace lumo {
namespace {

// Fixture for the annotation tests: it starts the frame with a captured still and routes synthetic
// mouse and key input to the main display pane, using picture coordinates.
class AnnotationOnFrameTest : public FrameFixture {
protected:
    // A captured picture on the main (still) pane, live view stopped.
    CMainFrame& startWithPicture() {
        writeProgramIni();
        CMainFrame& frame = start();
        // At least one live frame must arrive before live view is stopped and a still is captured.
        EXPECT_TRUE(waitForLiveFrames(frame, 1));
        frame.StopLive();
        EXPECT_EQ(doc_->SetResolution(13, 1, 2), 1);
        // capture answers 1 for a successful capture.
        EXPECT_EQ(capture(frame, false), 1);
        // A zero wait lets queued events run, so the pane holds the new still before it is read.
        QTest::qWait(0);
        pane_ = frame.MainDisplayPane();
        return frame;
    }
    // Converts a picture position into pane coordinates through the view geometry, rounding to the
    // nearest pixel.
    QPoint at(AnnPoint p) const {
        const ViewPointF v = pane_->view().geometry().imageToPane(
            {static_cast<double>(p.x), static_cast<double>(p.y)});
        return QPoint(static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)));
    }
    void mouse(QEvent::Type type, AnnPoint p, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF local = at(p);
        // Press and release carry LeftButton as the button that changed. Moves carry NoButton, and
        // the held buttons come in `buttons`.
        QMouseEvent event(type, local, pane_->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          modifiers);
        QApplication::sendEvent(pane_, &event);
    }
    void drag(AnnPoint from, AnnPoint to) {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // The halfway move gives the pane an intermediate position, as a real drag would.
        mouse(QEvent::MouseMove, {(from.x + to.x) / 2, (from.y + to.y) / 2}, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    void key(int k, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(pane_, Qt::Key(k), modifiers);
    }

    DisplayPane* pane_ = nullptr;
};

// Counts pixels whose three bytes differ. It walks `a`'s size, so both pictures must be at least
// that large and hold three bytes per pixel.
int differingPixels(const Image& a, const Image& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            n += std::memcmp(a.row(y) + 3 * x, b.row(y) + 3 * x, 3) != 0;
        }
    }
    return n;
}

TEST_F(AnnotationOnFrameTest, DrawEditAndSaveWithAnnotationsBurntIn) {
    CMainFrame& frame = startWithPicture();
    // A copy is kept so that later checks compare against the still as it was before any drawing.
    const Image clean = frame.Buffers().GetCurrentStill().clone();
    ASSERT_FALSE(clean.isNull());
    AnnotationTools& tools = *frame.Annotations();
    AnnotationHost& host = pane_->annotations();
    ASSERT_TRUE(frame.Action(action::kAnnotation)->isEnabled());
    frame.Action(action::kAnnotation)->trigger();
    ASSERT_TRUE(tools.IsOpen());
    // While the palette is open, the scale dialog is refused with this text.
    EXPECT_EQ(doc_->m_toolWindows.refuseScaleDialog(), "Please close annotation tool.");

    // A red rectangle of width 3.
    ASSERT_TRUE(parseShapeAttributes("3,0,0,ff,0,0", doc_->m_AnnRectAttr));
    QTest::mouseClick(tools.Palette()->findChild<QWidget*>(QStringLiteral("tool3")),
                      Qt::LeftButton);
    drag({100, 100}, {220, 180});
    // One drag with the rectangle tool makes exactly one object.
    ASSERT_EQ(host.objects().objects().size(), 1u);

    // A text in a scalable font; its dialog is answered here.
    tools.Palette()->chooseTool(1);
    // Replaces the properties dialog. The answer gives the text, a scalable font of height -24, no
    // fill and a line colour of 0x00ff00.
    host.editProperties = [](AnnKind, const AnnProperties& values) {
        AnnProperties v = values;
        v.text = "Cell";
        v.font.outPrecision = kScalableFontPrecision;
        v.font.height = -24;
        v.fill = false;
        v.lineColour = 0x00ff00;
        return std::optional<AnnProperties>(v);
    };
    mouse(QEvent::MouseButtonPress, {300, 60}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {300, 60}, Qt::NoButton);
    ASSERT_EQ(host.objects().objects().size(), 2u);
    const AnnObject& text = *host.objects().objects()[1];
    // The text's first vertex sits at the click position.
    EXPECT_EQ(text.pictureVertex(0), (AnnPoint{300, 60}));

    // Select and move the rectangle by its side, then turn it with Ctrl+T.
    tools.Palette()->chooseTool(0);
    // (160, 100) lies on the rectangle's top side, so the drag moves the whole shape by (10, 10):
    // vertex 0 goes from (100, 100) to (110, 110).
    drag({160, 100}, {170, 110});
    const AnnObject& rect = *host.objects().objects()[0];
    EXPECT_EQ(rect.pictureVertex(0), (AnnPoint{110, 110}));
    key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(host.objects().rotateMode());
    drag({230, 190}, {170, 215});  // corner 3 to straight below the centre (170, 150)
    // A sine above 0.5 means a turn of more than 30°.
    EXPECT_GT(rect.props().angle.sin, 0.5);
    key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(host.objects().rotateMode());

    // Move and turn the text.
    const AnnPoint textCentre = text.props().q;
    // Dragging the text by its centre q moves it by (20, 40): vertex 0 goes from (300, 60) to
    // (320, 100).
    drag(textCentre, {textCentre.x + 20, textCentre.y + 40});
    EXPECT_EQ(text.pictureVertex(0), (AnnPoint{320, 100}));
    key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(host.objects().rotateMode());
    const AnnPoint corner = text.pictureVertex(2);
    // The target is the corner's offset from q turned by 90°: (qx − dy, qy + dx). The sine should
    // then come out close to 1.
    drag(corner, {text.props().q.x - (corner.y - text.props().q.y),
                  text.props().q.y + (corner.x - text.props().q.x)});
    EXPECT_GT(text.props().angle.sin, 0.9);
    key(Qt::Key_T, Qt::ControlModifier);

    // Save with "annotations" chosen.
    int offered = 0;
    // Replaces the overlay question. It counts the times annotations were offered and always
    // answers 1.
    frame.Files()->askOverlays = [&](bool annotations, bool) {
        offered += annotations ? 1 : 0;
        return 1;
    };
    auto saveAs = [&](const std::string& name) {
        // `name` is captured by value, so the chooser stays valid after saveAs returns.
        frame.Files()->chooseSaveAs = [&, name](int, int, const QString&) {
            return std::optional<FileCommands::SaveAsChoice>(
                FileCommands::SaveAsChoice{QString::fromStdString(path(name)), 1, 0});
        };
        // SaveAs answers 1 on success. The test waits for the frame to go idle before it reads the
        // file back.
        EXPECT_EQ(frame.Files()->SaveAs(), 1);
        EXPECT_TRUE(waitUntilIdle(frame));
        const DecodeResult saved = loadImageFile(path(name));
        EXPECT_TRUE(saved.ok()) << saved.message;
        return saved.image;
    };
    const Image first = saveAs("img/first.bmp");
    EXPECT_EQ(offered, 1);
    EXPECT_TRUE(presenter_.errors.empty());
    ASSERT_EQ(first.width(), clean.width());
    // The shapes are in the file: the turned rectangle's side in red, the text's green pixels.
    const AnnPoint a = rect.pictureVertex(0);
    const AnnPoint b = rect.pictureVertex(3);
    // The pixel halfway along the side from vertex 0 to vertex 3. Bytes are in BGR order, so [2]
    // is red and [1] is green.
    const std::uint8_t* side = first.row((a.y + b.y) / 2) + 3 * ((a.x + b.x) / 2);
    EXPECT_EQ(side[2], 255);
    EXPECT_EQ(side[1], 0);
    int green = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const std::uint8_t* p = first.row(y) + 3 * x;
            // Counts pure green pixels, which can only come from the burnt-in text.
            green += p[0] == 0 && p[1] == 255 && p[2] == 0;
        }
    }
    EXPECT_GT(green, 20);
    // Neither the picture in the buffer nor the pane's own picture carries them.
    EXPECT_EQ(differingPixels(frame.Buffers().GetCurrentStill(), clean), 0);
    // A second save draws them once again on the clean picture, not on the first result.
    const Image second = saveAs("img/second.bmp");
    // The second result matching the first shows the shapes were drawn on the clean picture again,
    // not added on top of the first result.
    EXPECT_EQ(differingPixels(first, second), 0);

    // Without annotations nothing is asked and the file is the clean picture.
    host.selectAll();
    host.remove();
    EXPECT_FALSE(host.hasAnnotations());
    const Image third = saveAs("img/third.bmp");
    // The count reached 2 with the second save. The third save, with no annotations, did not raise
    // it.
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(differingPixels(third, clean), 0);
}

TEST_F(AnnotationOnFrameTest, PaletteAndScaleDialogExcludeEachOther) {
    CMainFrame& frame = startWithPicture();
    AnnotationTools& tools = *frame.Annotations();
    QStringList cautions;
    // Collects cautions instead of showing them.
    tools.showCaution = [&](const QString& text, const QString& caption) {
        cautions << caption + ": " + text;
    };
    doc_->m_toolWindows.setScaleDialogOpen(true);
    frame.Action(action::kAnnotationTool)->trigger();
    EXPECT_FALSE(tools.IsOpen());
    // The caption is "LUMO-1 Caution" and the text names the open scale dialog.
    EXPECT_EQ(cautions, QStringList{"LUMO-1 Caution: Please close scale dialog."});
    doc_->m_toolWindows.setScaleDialogOpen(false);
    frame.Action(action::kAnnotationTool)->trigger();
    EXPECT_TRUE(tools.IsOpen());

    // An unfinished polygon goes when another tool button is clicked.
    tools.Palette()->chooseTool(5);
    for (AnnPoint p : {AnnPoint{50, 50}, AnnPoint{150, 50}, AnnPoint{150, 150}}) {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::NoButton);
    }
    ASSERT_EQ(pane_->annotations().objects().objects().size(), 1u);
    QTest::mouseClick(tools.Palette()->findChild<QWidget*>(QStringLiteral("tool2")),
                      Qt::LeftButton);
    // Clicking another tool's button discards the unfinished polygon.
    EXPECT_TRUE(pane_->annotations().objects().empty());

    tools.Close();
    EXPECT_FALSE(tools.IsOpen());
    // Once the palette is closed, the scale dialog is no longer refused.
    EXPECT_FALSE(doc_->m_toolWindows.refuseScaleDialog().has_value());
}

}  // namespace
}  // namespace lumo
