/*
 * CKroFileOutput writes the picture held in buffer slot 2 to the name the document generated,
 * working through a SaveDocumentLink to the document fixture. These tests check the saved file,
 * its thumbnail, the texts embedded in both, the document's picture state and the hint left for
 * the thumbnail strip. Write failures are injected with setWriteFaultHook. PrepareInteractiveSave
 * marks a save as coming from the Save command, which is allowed to replace an existing file.
 */
#include "output/file_output.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cerrno>
#include <filesystem>

#include "base/atomic_file.h"
#include "document/doc_fixture.h"
#include "flow/buffer_control.h"
#include "output/capture_text.h"
#include "output/document_file_names.h"
#include "output/save_document_link.h"
#include "support/capture_fixtures.h"

namespace lumo {
namespace {

using testing_support::fixedTime;

namespace fs = std::filesystem;

// SetUp's StoreBuffer and every Execute call use this slot.
constexpr short kSlot = 2;

// Blue is fixed for each picture, while green and red follow y and x doubled (wrapping past 255),
// so pictures with different blue values have different contents.
Image colourPicture(int w, int h, std::uint8_t blue) {
    Image image = Image::create(w, h, PixelFormat::BGR24);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.row(y) + x * 3;
            p[0] = blue;
            p[1] = static_cast<std::uint8_t>(y * 2);
            p[2] = static_cast<std::uint8_t>(x * 2);
        }
    }
    return image;
}

class FileOutputTest : public testing_support::DocTest {
protected:
    // With the prefix Img_ and the body $###, the first generated name is Img_001.jpg in the img
    // folder.
    void SetUp() override {
        DocTest::SetUp();
        doc_ = start();
        doc_->m_SaveFolder = path("img");
        doc_->m_SavePrefix = "Img_";
        doc_->m_SaveBody = "$###";
        doc_->m_FileFormat = 0;  // JPEG Fine
        doc_->m_Sensitivity = 1;
        doc_->m_FineMode = 1;
        output_.SetBufferControl(&buffers_);
        link_ = std::make_unique<SaveDocumentLink>(*doc_);
        output_.AttachSaveDocument(link_.get());
        output_.SetClock(fixedTime);
        // Calibration 2 selected: optical, objective 10x, 0.215 um per Fine pixel.
        ScaleRecord optical = doc_->Scale(2);
        optical.method = 0;
        optical.objectiveMagnification = 10.0;
        ASSERT_TRUE(doc_->SetScale(2, optical));
        doc_->m_ScaleSelect = 2;
        doc_->SetWallClock(fixedTime);
        // The exposure start and the capture snapshot are taken here, so the shot's record exists
        // before any save.
        doc_->MarkExposureStart();
        doc_->SnapshotCaptureInfo();
        // StoreBuffer returns 1 on success.
        ASSERT_EQ(buffers_.StoreBuffer(kSlot, colourPicture(160, 120, 40)), 1);
    }
    // Clearing the hook keeps an injected write fault from reaching later tests.
    void TearDown() override { setWriteFaultHook(nullptr); }

    // A captured shot waiting under the next generated name.
    std::string captureShot() {
        doc_->SetImageState(static_cast<int>(ImageState::Captured));
        // Avoided means the generated name skips files already on disk.
        return CreateNextFileName(*doc_, ExistingFiles::Avoided);
    }

    std::unique_ptr<CKroDoc> doc_;
    std::unique_ptr<SaveDocumentLink> link_;
    CKroBufferControl buffers_;
    CKroFileOutput output_;
};

TEST_F(FileOutputTest, SavedShotHasThumbnailTextsAndSavedState) {
    const std::string saved = captureShot();
    ASSERT_EQ(saved, path("img") + "/Img_001.jpg");
    // Execute returns 1 when the file is written and 0 when it is not.
    ASSERT_EQ(output_.Execute(kSlot), 1);

    EXPECT_TRUE(fs::exists(saved));
    EXPECT_TRUE(fs::exists(thumbnailPathFor(saved)));
    EXPECT_EQ(doc_->GetImageState(), ImageState::CapturedSaved);
    EXPECT_FALSE(doc_->IsPending());
    EXPECT_EQ(output_.LastHint(), hint::kFileAdded);  // the strip adds its thumbnail
    // The thumbnail carries the same texts as the full picture.
    for (const std::string& file : {saved, thumbnailPathFor(saved)}) {
        const auto texts = testing_support::captureTextsOf(file);
        ASSERT_TRUE(texts.has_value()) << file;
        EXPECT_EQ(texts->modeText, "[Img_001.jpg][Fine  160x120][ 90,1,0]");
        EXPECT_EQ(texts->pixelResolutionText, "PixelResolution=0.22 um");
        EXPECT_EQ(texts->dateTimeOriginal, "2026:03:05 14:07:09");
    }
    // The document's picture takes on the texts that were written.
    EXPECT_EQ(doc_->Picture().Texts().modeText, "[Img_001.jpg][Fine  160x120][ 90,1,0]");
}

// The texts come from the picture's record: a shot's pixel size is the calibration selected
// when it was taken, for its mode and its reduction; an opened picture's is its own.
TEST_F(FileOutputTest, CaptureRecordMapsOntoTexts) {
    // A resize of 0 means no reduction on save; otherwise resize - 1 is the reduction index stored
    // in m_ResizeSaveSize.
    struct Case {
        std::int32_t fine, resize;
        bool retouched;
        const char* opened;  // nullptr: a shot
        const char* modeText;
        const char* pixelText;
    };
    // The pixel size is divided by the reduction, so 0.215 um at 75 % is about 0.287, shown as
    // 0.29. A retouched picture gets an R after its mode letter. An opened picture keeps only a
    // mode it recognises and takes the new name and size.
    const Case cases[] = {
        {0, 2, true, nullptr, "[a.jpg][QR:50% 10x20][ 90,1,2]", "PixelResolution=1.29 um"},
        {1, 1, false, nullptr, "[a.jpg][F:75% 10x20][ 90,1,1]", "PixelResolution=0.29 um"},
        {1, 0, false, nullptr, "[a.jpg][Fine  10x20][ 90,1,0]", "PixelResolution=0.22 um"},
        {1, 0, true, "[x.jpg][Quick 5x5][ 90,0,0]", "[a.jpg][QR 10x20]", "PixelResolution=None "},
        {1, 0, false, "[x.jpg][zz]", "[a.jpg][10x20]", "PixelResolution=None "},
    };
    for (const Case& c : cases) {
        doc_->m_FineMode = static_cast<std::uint32_t>(c.fine);
        doc_->m_ResizeSave = c.resize != 0 ? 1 : 0;
        doc_->m_ResizeSaveSize = c.resize != 0 ? static_cast<std::uint32_t>(c.resize - 1) : 0;
        doc_->m_ExposureTime = 64;
        doc_->SnapshotCaptureInfo();
        PictureRecord record = doc_->Picture().Record();
        if (c.opened != nullptr) {
            // An opened picture's record starts empty apart from its stored mode text, so it has
            // no exposure and no pixel size.
            record = PictureRecord{};
            record.origin = PictureOrigin::Opened;
            record.modeText = c.opened;
        }
        record.retouched = c.retouched;
        const CaptureTextInput in = captureTextInputOf(record, "a.jpg", 10, 20, fixedTime());
        const CaptureTexts texts = buildCaptureTexts(in);
        EXPECT_EQ(texts.modeText, c.modeText);
        EXPECT_EQ(texts.pixelResolutionText, c.pixelText);
        // Only a shot carries an exposure, as a fraction derived from the exposure time and the
        // document's exposure scale.
        EXPECT_EQ(in.exposure.has_value(), c.opened == nullptr);
        if (c.opened == nullptr) {
            EXPECT_EQ(*in.exposure, exposureFraction(64, doc_->ExposureScale()));
        }
    }
}

TEST_F(FileOutputTest, FailedWriteKeepsOldFileAndLeavesPictureUnsaved) {
    const std::string target = captureShot();
    fs::create_directories(fs::path(target).parent_path());
    // The old file already stands at the target name before the failing save.
    writeFile(fs::relative(target, dir_).string(), "old contents");
    output_.PrepareInteractiveSave(0, true);  // the user agreed to replace it
    // Every write now fails as if the disk were full.
    setWriteFaultHook([](const std::string&, std::uint64_t) { return ENOSPC; });

    EXPECT_EQ(output_.Execute(kSlot), 0);

    int code = 0;
    int subCode = 0;
    // The failure is kept on the document as a pending error, 420:4, which errorDetail words as a
    // full disk.
    ASSERT_TRUE(doc_->GetPendingError(code, subCode));
    EXPECT_EQ(code, 420);
    EXPECT_EQ(subCode, 4);  // the disk is full
    // The failed write leaves the old contents in place and the picture unsaved, with no hint for
    // the strip.
    EXPECT_EQ(readFile(fs::relative(target, dir_).string()), "old contents");
    EXPECT_EQ(doc_->GetImageState(), ImageState::Captured);
    EXPECT_EQ(output_.LastHint(), 0u);
}

TEST_F(FileOutputTest, AutomaticSavesNeverReplace) {
    const std::string first = captureShot();
    ASSERT_EQ(output_.Execute(kSlot), 1);
    // A different blue makes the second picture's contents differ from the first.
    ASSERT_EQ(buffers_.StoreBuffer(kSlot, colourPicture(160, 120, 200)), 1);
    const std::string second = captureShot();
    ASSERT_EQ(output_.Execute(kSlot), 1);
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));

    // A name taken after it was generated: the automatic save fails and the file stays.
    writeFile("img/Img_003.jpg", "someone else's");
    // The save path now points at a file that appeared after the name was generated.
    doc_->SetSavePath(path("img") + "/Img_003.jpg", 98, 24, 2);
    doc_->SetImageState(static_cast<int>(ImageState::Captured));
    // The automatic save refuses to replace that file and returns 0.
    EXPECT_EQ(output_.Execute(kSlot), 0);
    EXPECT_EQ(readFile("img/Img_003.jpg"), "someone else's");
    EXPECT_EQ(doc_->GetImageState(), ImageState::Captured);

    // The Save command may replace it, once.
    output_.PrepareInteractiveSave(0, true);
    // After PrepareInteractiveSave, the same Execute replaces the file.
    EXPECT_EQ(output_.Execute(kSlot), 1);
    EXPECT_EQ(output_.LastHint(), hint::kFileReplaced);  // the strip renews it
    EXPECT_NE(readFile("img/Img_003.jpg"), "someone else's");
}

TEST_F(FileOutputTest, PercentInTextsAndPathsIsPlainText) {
    // printf-style sequences in the prefix must come through literally, in both the file name and
    // the mode text.
    doc_->m_SavePrefix = "%s%n%d_";
    const std::string saved = captureShot();
    ASSERT_NE(saved.find("%s%n%d_"), std::string::npos);
    ASSERT_EQ(output_.Execute(kSlot), 1);
    const auto texts = testing_support::captureTextsOf(saved);
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(texts->modeText.rfind("[%s%n%d_001.jpg]", 0), 0u) << texts->modeText;
}

TEST_F(FileOutputTest, TimeStampedNamesFollowTheLastBaseName) {
    captureShot();
    // The stamped name adds a part after a "!" to the last base name, Img_001, and becomes the
    // document's save path.
    const std::string stamped = CreateTimeStampedFileName(*doc_);
    EXPECT_EQ(fs::path(stamped).filename().string().rfind("Img_001!", 0), 0u) << stamped;
    EXPECT_EQ(doc_->GetSavePath(), stamped);
    // The next stamp keeps the same base rather than stamping the last stamped name.
    const std::string again = CreateTimeStampedFileName(*doc_);
    EXPECT_EQ(std::count(again.begin(), again.end(), '!'), 1) << again;

    // A stored base without a folder (the first start's) never sends pictures elsewhere.
    doc_->m_SaveName = "Temp.jpg";
    const std::string fresh = CreateTimeStampedFileName(*doc_);
    EXPECT_EQ(fs::path(fresh).parent_path(), fs::path(path("img"))) << fresh;
}

}  // namespace
}  // namespace lumo
