/*
 * Tests AnnotationSet's clipboard, removal, unfinished-object and command-enabling rules, and the
 * tool-default conversions between document records, object properties and dialog labels. Objects
 * are made through addRectangle, which adds a rectangle to the set and drags it out with its own
 * FakePainter. The set is given a picture size first wherever pasting or its limits are checked.
 */
#include "annotation/annotation_set.h"

#include <gtest/gtest.h>

#include "annotation/ann_box.h"
#include "annotation/ann_multipoint.h"
#include "annotation/tool_defaults.h"
#include "document/kro_doc.h"
#include "fake_painter.h"

namespace lumo {
namespace {

// Returns the pointer the set hands back from add; the set keeps the object, so the pointer is
// only used while the set lives.
AnnObject* addRectangle(AnnotationSet& set, AnnPoint from, AnnPoint to) {
    FakePainter dc;
    AnnObject* o = set.add(std::make_unique<AnnRectangle>());
    o->mouseDown(dc, from);
    o->mouseDrag(dc, to, false);
    o->mouseUp(dc, to);
    return o;
}

// The paste offset depends on the picture width: 10 at 500, 20 at 686, 40 at 1501 and 60 at 4116.
// The second paste is offset twice as far, both measured from the original's q.
TEST(AnnotationSetTest, PasteOffsetsGrowWithEachPaste) {
    struct Case {
        int width;
        int first;
        int second;
    } cases[] = {{500, 10, 20}, {686, 20, 40}, {1501, 40, 80}, {4116, 60, 120}};
    for (const Case& c : cases) {
        AnnotationSet set;
        set.setPictureSize(c.width, 3000);
        addRectangle(set, {100, 100}, {140, 120});
        set.select(0, false);
        ASSERT_TRUE(set.copy());
        ASSERT_TRUE(set.commandState().paste);
        set.paste();
        set.paste();
        ASSERT_EQ(set.objects().size(), 3u);
        const AnnPoint q = set.objects()[0]->props().q;
        EXPECT_EQ(set.objects()[1]->props().q, (AnnPoint{q.x + c.first, q.y + c.first}));
        EXPECT_EQ(set.objects()[2]->props().q, (AnnPoint{q.x + c.second, q.y + c.second}));
    }
}

// The first pasted copy is held inside the 686 x 512 picture, while the second copy is offset by
// 40, twice the step of 20 for this width, so the offset advances with each object pasted.
TEST(AnnotationSetTest, PasteStaysOnThePictureAndCountsEveryObject) {
    AnnotationSet set;
    set.setPictureSize(686, 512);
    addRectangle(set, {600, 480}, {680, 510});
    addRectangle(set, {10, 10}, {50, 50});
    set.selectAll();
    set.copy();
    set.paste();
    ASSERT_EQ(set.objects().size(), 4u);
    EXPECT_EQ(set.objects()[2]->props().q, (AnnPoint{660, 512}));  // limited to the picture
    EXPECT_EQ(set.objects()[3]->props().q, (AnnPoint{30 + 40, 30 + 40}));
}

// Cut removes the selection and enables paste. remove also sets redraw, but afterwards paste is
// disabled.
TEST(AnnotationSetTest, CutAndDeleteRemoveTheSelection) {
    AnnotationSet set;
    set.setPictureSize(686, 512);
    addRectangle(set, {10, 10}, {50, 50});
    addRectangle(set, {100, 10}, {150, 50});
    set.select(1, false);
    ASSERT_TRUE(set.cut());
    ASSERT_EQ(set.objects().size(), 1u);
    EXPECT_TRUE(set.commandState().paste);
    set.paste();
    EXPECT_EQ(set.objects().size(), 2u);

    set.select(0, false);
    bool redraw = false;
    ASSERT_TRUE(set.remove(redraw));
    EXPECT_TRUE(redraw);
    EXPECT_EQ(set.objects().size(), 1u);
    EXPECT_FALSE(set.commandState().paste);  // a delete's entries are not pasteable
}

// A polygon with only two clicks is unfinished; endUnfinished reports it, removes it and leaves no
// current object.
TEST(AnnotationSetTest, AnUnfinishedPolygonIsDiscarded) {
    FakePainter dc;
    AnnotationSet set;
    AnnObject* p = set.add(std::make_unique<AnnMultiPoint>(AnnKind::Polygon));
    p->mouseDown(dc, {10, 10});
    p->mouseDown(dc, {50, 10});
    EXPECT_TRUE(set.endUnfinished());
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(set.current(), -1);
}

// Walks through the command states: none while an object is being created, only selectAll with no
// selection, the editing commands for one rectangle, reshape and remove for one polyline in
// reshape mode, and copy and remove for a multiple selection.
TEST(AnnotationSetTest, CommandEnabling) {
    AnnotationSet set;
    set.setPictureSize(686, 512);
    EXPECT_FALSE(set.commandState().selectAll);
    addRectangle(set, {10, 10}, {50, 50});
    FakePainter dc;
    AnnObject* poly = set.add(std::make_unique<AnnMultiPoint>(AnnKind::Polyline));
    poly->mouseDown(dc, {100, 100});
    // Nothing while an object is being created.
    EXPECT_FALSE(set.commandState().selectAll);
    poly->mouseDown(dc, {150, 100});
    poly->mouseDown(dc, {150, 150});
    poly->mouseDoubleClick(dc, {150, 150});

    set.clearSelection();
    AnnCommandState s = set.commandState();
    EXPECT_FALSE(s.copy || s.cut || s.remove || s.rotate || s.reshape || s.property);
    EXPECT_TRUE(s.selectAll);

    set.select(0, false);  // one rectangle
    s = set.commandState();
    EXPECT_TRUE(s.copy && s.cut && s.remove && s.rotate && s.property);
    EXPECT_FALSE(s.reshape);
    // The two flags passed to commandState each turn off commands, as the comments on these lines
    // describe.
    EXPECT_FALSE(set.commandState({false, true}).rotate);  // a drawing tool is chosen
    EXPECT_FALSE(set.commandState({true, false}).copy);    // the scale bar is dragged

    set.select(1, false);  // one polyline
    set.toggleReshape();
    s = set.commandState();
    EXPECT_TRUE(s.reshape && s.reshapeChecked && s.remove);
    EXPECT_FALSE(s.copy || s.cut || s.paste || s.rotate || s.property);
    set.toggleReshape();
    EXPECT_FALSE(set.reshapeMode());

    set.selectAll();
    s = set.commandState();
    EXPECT_TRUE(s.copy && s.remove);
    EXPECT_FALSE(s.rotate || s.reshape || s.property);
    EXPECT_EQ(set.current(), 1);
}

// Leading digits are read and the rest ignored, so "12abc" gives 12 and " 150" gives 150.
// Non-numeric or empty text gives 0, and an overflowing value gives 2147483647. Widths 7, 12 and
// 100 are supported; 0, -5 and 150 are not.
TEST(ToolDefaultsTest, LineWidthText) {
    struct Case {
        const char* text;
        int width;
        bool supported;
    } cases[] = {{" 150", 150, false}, {"100", 100, true}, {"12abc", 12, true},
                 {"7", 7, true},       {"abc", 0, false},  {"", 0, false},
                 {"-5", -5, false},    {"0", 0, false},    {"99999999999", 2147483647, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(parseLineWidth(c.text), c.width) << c.text;
        EXPECT_EQ(isSupportedLineWidth(parseLineWidth(c.text)), c.supported) << c.text;
    }
}

TEST(ToolDefaultsTest, DocumentRecordsBecomeObjectProperties) {
    CKroDoc doc;
    ASSERT_TRUE(parseShapeAttributes("5,0,ff,ff00,1,1", doc.m_AnnRectAttr));
    ASSERT_TRUE(parseLineAttributes("3,2,0,ff", doc.m_AnnLineAttr));
    AnnToolDefaults d = AnnToolDefaults::fromDocument(doc);

    const AnnProperties rect = propertiesForTool(ann_tool::kRectangle, d);
    EXPECT_EQ(rect.lineWidth, 5);
    EXPECT_EQ(rect.fillColour, 0xffu);
    EXPECT_EQ(rect.lineColour, 0xff00u);
    EXPECT_TRUE(rect.square && rect.fill);
    const AnnProperties line = propertiesForTool(ann_tool::kLine, d);
    EXPECT_EQ(line.lineWidth, 3);
    EXPECT_EQ(line.lineStyle, arrow::kStart);
    const AnnProperties text = propertiesForTool(ann_tool::kText, d);
    EXPECT_EQ(text.fillColour, 0xffff00u);  // cyan background
    EXPECT_EQ(text.fontSize, 240);
    EXPECT_TRUE(text.fill);

    AnnProperties edited = line;
    edited.lineWidth = 40;
    storeToolProperties(ann_tool::kLine, edited, d);
    d.toDocument(doc);
    EXPECT_EQ(formatLineAttributes(doc.m_AnnLineAttr), formatLineAttributes({{40, 2, 0, 0xff}}));
}

// Character set 0 adds "[ANSI]" to the face, and 177 gives an empty label. Weight 700 with italic
// reads "Bold Italic", weight 550 without italic gives no style label, and size 245 is shown as 24
// points.
TEST(ToolDefaultsTest, TextDialogLabels) {
    FontRecord f;
    f.face = "Sans";
    f.charSet = 0;
    EXPECT_EQ(fontFaceLabel(f), "Sans [ANSI]");
    f.charSet = 177;
    EXPECT_EQ(fontFaceLabel(f), "");
    f.weight = 700;
    f.italic = 1;
    EXPECT_EQ(fontStyleLabel(f), "            Style : Bold Italic");
    f.weight = 550;
    f.italic = 0;
    EXPECT_EQ(fontStyleLabel(f), "");
    EXPECT_EQ(fontSizeLabel(245), "            Size  : 24 points");
}

}  // namespace
}  // namespace lumo
