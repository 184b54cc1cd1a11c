// The thumbnail view wired as the main frame wires it: the document's path list, previews
// loaded by the flow controller through the file input into the buffer table.
#include <gtest/gtest.h>

#include <filesystem>

#include <QSignalSpy>

#include "../library_fixture.h"
#include "base/atomic_file.h"
#include "document/kro_doc.h"
#include "flow/buffer_control.h"
#include "flow/file_input.h"
#include "flow/flow_control.h"
#include "imaging/image_file.h"
#include "library/library_document_link.h"
#include "library/thumbnail_maker.h"
#include "library/ui/thumbnail_preview.h"
#include "library/ui/thumbnail_view.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

TEST(ThumbnailFlowTest, PreviewsComeThroughTheFileInputAndLeaveTheDocumentAsItWas) {
    test::TempImageFolder dir;
    for (int i = 0; i < 3; ++i) {
        const std::string name = dir.image("shot" + std::to_string(i) + ".bmp");
        Image image = Image::create(200, 150, PixelFormat::BGR24);
        ASSERT_TRUE(
            writeFileAtomically(name, encodeImage(image, ImageFileType::Bmp, 2, nullptr).bytes)
                .ok());
        fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::minutes(9 - i));
        ASSERT_EQ(ThumbnailMaker::MakeOne(name), ThumbnailMaker::Outcome::Made);
    }

    CKroDoc doc;
    LibraryDocumentLink link(doc);
    CKroBufferControl table;
    CKroFileInput fileInput;
    fileInput.SetBufferControl(&table);
    fileInput.AttachFileDocument(&link);
    CKroFlowControl flow;
    flow.SetBufferControl(&table);
    flow.SetInput(1, &fileInput);

    CKroThumbnailView view(&link, 5);
    view.SetMakeMissingThumbnails(false);
    view.SetBufferControl(&table);
    view.SetPreviewLoader([&flow](int position) { return flow.LoadPreview(position); });
    flow.SetThumbnailView(&view);

    doc.Picture().SetFolders({"", dir.thumbs()});
    doc.Picture().SetTexts({.modeText = "[current.jpg][Fine  4116x3072][ 90,1,0]"});
    doc.SetLoadPath("/current.jpg");
    view.OnUpdateHint(0x20000);

    EXPECT_EQ(link.GetPathList().GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(view.Preview(i)->hasPicture()) << i;
        EXPECT_EQ(view.Preview(i)->picture().width(), 100);  // the thumbnail, from its slot
        EXPECT_EQ(view.BottomLabel(i), "200x150");
        EXPECT_EQ(table.Fetch(static_cast<short>(3 + i)).width(), 100);
    }
    EXPECT_EQ(view.TopLabel(0), "shot2");
    EXPECT_FALSE(view.Preview(3)->hasPicture());
    EXPECT_EQ(doc.Picture().Texts().modeText, "[current.jpg][Fine  4116x3072][ 90,1,0]");
    EXPECT_EQ(doc.GetLoadPath(), "/current.jpg");
    EXPECT_EQ(doc.m_previewLoading.load(), 0u);
    EXPECT_FALSE(doc.IsPending());

    // A double click asks to open that picture; the open loads it in full.
    QSignalSpy open(&view, &CKroThumbnailView::openRequested);
    view.OnPreviewDoubleClicked(1);
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(doc.GetLoadPath(), dir.image("shot1.bmp"));
    EXPECT_EQ(fileInput.Execute(2), 1);
    EXPECT_EQ(table.Fetch(2).width(), 200);
    EXPECT_EQ(doc.Picture().Texts().modeText, "");  // the previous picture's texts do not stay
}

}  // namespace
}  // namespace lumo
