// File Merge from the retouch dialog on the real frame: the retouch run ends, the merge dialog
// opens as a session with the picture in its first channel, and its Save writes the composite
// with a thumbnail through the frame's save operation.

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <filesystem>

#include "app/ui/main_frame.h"
#include "frame_fixture.h"
#include "merge/ui/merge_dialog.h"
#include "retouch/ui/retouch_dialog.h"
#include "retouch/ui/retouch_dialog_editor.h"
#include "support/picture_compare.h"

namespace lumo {
namespace {

using MergeOnFrameTest = FrameFixture;

TEST_F(MergeOnFrameTest, FileMergeOpensTheMergeDialogAndSavesTheComposite) {
    writeProgramIni("FineMode=0\nQuickPhotoMode=10\nAutoSave=1\nFileFormat=4\n");
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    ASSERT_EQ(capture(frame, false), 1);
    ASSERT_TRUE(std::filesystem::exists(dir_ / "img" / "Img_001.tif"));
    QTest::qWait(0);

    frame.Action(CommandId::Retouch)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.RetouchEditor().Dialog() != nullptr; }));
    frame.RetouchEditor().Dialog()->action("fileMerge")->trigger();
    MergeDialog* merge = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        merge = frame.findChild<MergeDialog*>();
        return merge != nullptr && merge->isVisible();
    }));
    EXPECT_EQ(frame.Operations().State(), OperationState::Merging);
    EXPECT_EQ(frame.RetouchEditor().Dialog(), nullptr);  // the retouch run has ended
    ASSERT_FALSE(merge->composite().isNull());           // the shot is in the first channel

    merge->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !merge->isSaving(); }, 60000));
    EXPECT_FALSE(merge->isUnsaved());
    EXPECT_TRUE(presenter_.errors.empty());
    const auto saved = dir_ / "img" / "Img_002.tif";
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "img" / "s" / "Img_002t.jpg"));
    // The TIFF holds the composite, pixel for pixel (a grey one as a grey file).
    EXPECT_EQ(
        test::meanDifference(test::asColour(test::decodedFile(saved.string())), merge->composite()),
        0.0);
    EXPECT_EQ(doc_->GetImageState(), ImageState::LoadedSaved);

    merge->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.Operations().IsBusy(); }));
    EXPECT_TRUE(frame.IsInterfaceEnabled());
}

}  // namespace
}  // namespace lumo
