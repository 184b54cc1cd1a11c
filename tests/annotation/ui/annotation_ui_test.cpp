/*
 * Tests the Qt side of annotations. It checks that QtAnnPainter's inverted feedback cancels when
 * drawn twice, and that burnAnnotations paints objects into a colour copy of a grey Image. It also
 * checks how the line and box property dialogs accept widths and colours, and that the tool
 * palette reports clicks. Dialog hooks such as showRefusal and askColour are replaced with lambdas
 * so no modal window opens.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <cstring>

#include "annotation/ann_box.h"
#include "annotation/ann_line.h"
#include "annotation/ann_multipoint.h"
#include "annotation/ui/annotation_burner.h"
#include "annotation/ui/box_property_dialog.h"
#include "annotation/ui/line_property_dialog.h"
#include "annotation/ui/qt_ann_painter.h"
#include "annotation/ui/tool_palette.h"

namespace lumo {
namespace {

// A fixed seed makes every call produce the same image. Alpha is forced opaque and the colour
// comes from the upper bits of each step of a linear congruential generator.
QImage noise(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    std::uint32_t seed = 7;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = 0xff000000u | (seed >> 8);
        }
    }
    return img;
}

// Feedback drawn twice leaves the displayed bitmap as it was, at any zoom and scroll.
TEST(QtAnnPainterTest, FeedbackDrawnTwiceLeavesThePictureUnchanged) {
    AnnRectangle rect;
    rect.props().vertices = {{-40, -20}, {-40, 20}, {40, 20}, {40, -20}};
    rect.props().q = {100, 80};
    rect.props().angle = {0.8, 0.6};
    rect.creating = false;
    rect.alive = true;
    rect.selected = true;
    AnnEllipse ellipse;
    ellipse.props() = rect.props();
    AnnLine measuring;
    measuring.props().vertices = {{-50, 0}, {50, 3}};
    measuring.props().q = {120, 120};
    measuring.crossHandles = true;
    // The maps cover unit scale, a third with fractional offsets and four times with negative
    // offsets.
    const AnnTargetMap maps[] = {{1.0, 0, 0}, {1.0 / 3, 5.5, 7.25}, {4.0, -230.0, -150.5}};
    for (const AnnTargetMap& map : maps) {
        const QImage before = noise(240, 200);
        QImage shown = before;
        for (AnnObject* o : {static_cast<AnnObject*>(&rect), static_cast<AnnObject*>(&ellipse),
                             static_cast<AnnObject*>(&measuring)}) {
            // Each object gets 1 / map.scale as its view factor before handles are drawn.
            o->setView(1.0 / map.scale, {});
        }
        {
            // The painter is limited to QRect(10, 10, 200, 150); pixels outside it must stay as
            // they were.
            QtAnnPainter dc(shown, map, QRect(10, 10, 200, 150));
            // Every figure is inverted twice, so each pixel is flipped an even number of times and
            // returns to its value.
            for (int i = 0; i < 2; ++i) {
                dc.invertOutline(rect.pictureVertices(), true, false);
                dc.invertOutline(ellipse.outline(), true, false);
                rect.drawHandles(dc);
                measuring.drawHandles(dc);
            }
        }
        EXPECT_EQ(shown, before) << map.scale;
        // Once is visible.
        {
            // One pass without the clip rectangle must leave a mark, or the previous check would
            // pass trivially.
            QtAnnPainter dc(shown, map);
            dc.invertOutline(rect.pictureVertices(), true, false);
        }
        EXPECT_NE(shown, before) << map.scale;
    }
}

TEST(AnnotationBurnerTest, DrawsIntoAColourCopyOfAGreyPicture) {
    Image grey = Image::create(64, 48, PixelFormat::Gray8);
    for (int y = 0; y < 48; ++y) {
        std::memset(grey.row(y), 128, 64);
    }
    std::vector<std::unique_ptr<AnnObject>> objects;
    auto rect = std::make_unique<AnnRectangle>();
    rect->props().vertices = {{-10, -10}, {-10, 10}, {10, 10}, {10, -10}};
    rect->props().q = {30, 20};
    // Colours are 0xBBGGRR, so 0x0000ff puts 255 in the last byte of each BGR24 pixel.
    rect->props().lineColour = 0x0000ff;  // red
    rect->props().lineWidth = 1;
    rect->creating = false;
    rect->alive = true;
    objects.push_back(std::move(rect));
    ASSERT_TRUE(burnAnnotations(grey, objects));
    ASSERT_EQ(grey.format(), PixelFormat::BGR24);
    // Row 10 is 20 - 10, the top edge of the rectangle centred at (30, 20).
    const std::uint8_t* edge = grey.row(10) + 3 * 30;  // top side
    EXPECT_EQ(edge[2], 255);
    EXPECT_EQ(edge[0], 0);
    const std::uint8_t* inside = grey.row(20) + 3 * 30;
    // The fill stays the grey 128 because no fill colour was set.
    EXPECT_EQ(inside[0], 128);
}

TEST(PropertyDialogTest, WidthIsCheckedOnOk) {
    struct Case {
        const char* text;
        bool accepted;
        int width;
    } cases[] = {{"150", false, 0},
                 {"100", true, 100},
                 {"12abc", true, 12},
                 {"7", true, 7},
                 {"abc", false, 0}};
    for (const Case& c : cases) {
        AnnProperties values;
        CKroAnnoLineSet dialog(0, values);
        QStringList refusals;
        // Refusal text is collected instead of shown, so the test can check it and no message box
        // blocks.
        dialog.showRefusal = [&](const QString& text) { refusals << text; };
        dialog.findChild<QComboBox*>(QStringLiteral("widthCombo"))
            ->setEditText(QString::fromLatin1(c.text));
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(dialog.values().lineWidth, c.width);
            EXPECT_TRUE(refusals.isEmpty());
        } else {
            EXPECT_EQ(refusals, QStringList{QStringLiteral("Line Width is not supported.")});
        }
    }
}

TEST(PropertyDialogTest, BoxColourBecomesLineAndFillOnlyWhenChosen) {
    AnnProperties values;
    values.lineColour = 0x0000ff;
    values.fillColour = 0x00ff00;
    {
        // Accepting unchanged keeps the separate line and fill colours.
        CKroAnnoRectSet dialog(0, values);
        dialog.accept();
        EXPECT_EQ(dialog.values().lineColour, 0x0000ffu);
        EXPECT_EQ(dialog.values().fillColour, 0x00ff00u);
    }
    CKroAnnoRectSet dialog(1, values);
    EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("squareBox"))->text(), "Circle");
    // Qt::blue is RGB 0x0000ff, which becomes 0xff0000 in the 0xBBGGRR form; choosing it sets both
    // line and fill.
    dialog.askColour = [](const QColor&, QWidget*) { return std::optional<QColor>(Qt::blue); };
    QTest::mouseClick(dialog.findChild<AnnColourButton*>(), Qt::LeftButton);
    dialog.accept();
    EXPECT_EQ(dialog.values().lineColour, 0xff0000u);
    EXPECT_EQ(dialog.values().fillColour, 0xff0000u);

    // Type 2 hides the square/circle box, and a type-1 line dialog is a polyline with no arrow
    // choice.
    CKroAnnoRectSet polygon(2, values);
    EXPECT_FALSE(polygon.findChild<QCheckBox*>(QStringLiteral("squareBox"))->isVisibleTo(&polygon));
    CKroAnnoLineSet polyline(1, values);
    EXPECT_EQ(polyline.windowTitle(), "Polyline Setting");
    EXPECT_FALSE(
        polyline.findChild<QComboBox*>(QStringLiteral("arrowCombo"))->isVisibleTo(&polyline));
}

TEST(ToolPaletteTest, StartsOnSelectionAndReportsClicks) {
    CKroAnnoContrl palette(nullptr);
    EXPECT_EQ(palette.chosenTool(), 0);
    int clicked = -1;
    QObject::connect(&palette, &CKroAnnoContrl::toolClicked, [&](int i) { clicked = i; });
    // Clicking the widget named "tool5" emits toolClicked(5) and also makes it the chosen tool.
    QTest::mouseClick(palette.findChild<QWidget*>(QStringLiteral("tool5")), Qt::LeftButton);
    EXPECT_EQ(clicked, 5);
    EXPECT_EQ(palette.chosenTool(), 5);
}

}  // namespace
}  // namespace lumo
