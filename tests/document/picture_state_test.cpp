/*
 * Checks how PictureState turns an image state, the file paths and the picture size into a caption
 * and a caption path. It also checks the capture record, the picture texts and the folders the
 * state keeps. SetState with inputs composes a new caption. SetState without inputs and SetSize
 * leave the caption alone until ComposeCaption runs again. The last test writes from one thread
 * and reads from another, to show that each read sees one whole picture.
 */
#include "document/picture_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace lumo {
namespace {

// In the cases below the second field is the path shown for captured and saved states, the third
// the path shown for Loaded, and the fourth the setting file. A true first field lets Captured
// show the second path instead of "[NO NAME]".
const CaptionInputs kInputs{false, "/img/a.jpg", "/img/b.tif", ""};

// Captured and Loaded captions carry a "*" before the bracketed path, and the saved states carry a
// blank there. The caption path is the path in the brackets, or empty for None and for "[NO
// NAME]".
TEST(PictureStateTest, CaptionFollowsStateAndInputs) {
    struct Case {
        ImageState state;
        CaptionInputs inputs;
        const char* caption;
        const char* path;
    } cases[] = {
        {ImageState::None, kInputs, "Halvern LUMO-1C for KROCAM 640x480", ""},
        {ImageState::Captured,
         {true, "/img/a.jpg", "", ""},
         "Halvern LUMO-1C for KROCAM  * [/img/a.jpg] 640x480",
         "/img/a.jpg"},
        {ImageState::Captured, kInputs, "Halvern LUMO-1C for KROCAM  * [NO NAME] 640x480", ""},
        {ImageState::CapturedSaved, kInputs, "Halvern LUMO-1C for KROCAM    [/img/a.jpg] 640x480",
         "/img/a.jpg"},
        {ImageState::Loaded, kInputs, "Halvern LUMO-1C for KROCAM   * [/img/b.tif] 640x480",
         "/img/b.tif"},
        {ImageState::LoadedSaved, kInputs, "Halvern LUMO-1C for KROCAM    [/img/a.jpg] 640x480",
         "/img/a.jpg"},
        // The setting file is named by its file name only.
        {ImageState::None,
         {false, "", "", "/home/u/set/Cells.ini"},
         "Halvern LUMO-1C for KROCAM 640x480      /Cells.ini",
         ""},
        // A line break in a path never reaches the caption line; the path itself is kept.
        {ImageState::Loaded,
         {false, "", "/img/x\ny.tif", ""},
         "Halvern LUMO-1C for KROCAM   * [/img/x y.tif] 640x480",
         "/img/x\ny.tif"},
    };
    // The size is set once, so every caption ends with "640x480".
    PictureState picture;
    picture.SetSize(640, 480);
    for (const Case& c : cases) {
        // SetState with inputs returns the caption it composed, and Caption then returns the same
        // text.
        EXPECT_EQ(picture.SetState(c.state, c.inputs), c.caption);
        EXPECT_EQ(picture.State(), c.state);
        EXPECT_EQ(picture.Caption(), c.caption);
        EXPECT_EQ(picture.CaptionPath(), c.path);
    }
}

TEST(PictureStateTest, StateWithoutCaptionAndRecomposition) {
    PictureState picture;
    EXPECT_EQ(picture.State(), ImageState::None);
    EXPECT_EQ(picture.Caption(), "");
    // With no valid size, SizeText is seven blanks, the same width as "640x480".
    EXPECT_EQ(picture.SizeText(), "       ");

    const std::string loaded = picture.SetState(ImageState::Loaded, kInputs);
    // A state set on its own leaves the caption of the last composition.
    picture.SetState(ImageState::LoadedSaved);
    EXPECT_EQ(picture.State(), ImageState::LoadedSaved);
    EXPECT_EQ(picture.Caption(), loaded);
    EXPECT_EQ(picture.CaptionPath(), "/img/b.tif");

    // A new size shows in the caption only once it is composed again.
    picture.SetSize(64, 4);
    EXPECT_EQ(picture.Caption(), loaded);
    // The size is padded to three digits on each side: 64 x 4 gives " 64x  4".
    EXPECT_EQ(picture.ComposeCaption(kInputs),
              "Halvern LUMO-1C for KROCAM    [/img/a.jpg]  64x  4");
    EXPECT_EQ(picture.CaptionPath(), "/img/a.jpg");

    // The states 0 to 4 are valid, and the values just outside them are refused.
    EXPECT_TRUE(PictureState::IsValidState(0));
    EXPECT_TRUE(PictureState::IsValidState(4));
    EXPECT_FALSE(PictureState::IsValidState(-1));
    EXPECT_FALSE(PictureState::IsValidState(5));
}

// A width or height of zero or less gives seven blanks, but Info keeps the numbers as they were
// set.
TEST(PictureStateTest, SizeAndCaptureRecord) {
    struct Case {
        int width, height;
        const char* text;
    } cases[] = {
        {640, 480, "640x480"}, {64, 4, " 64x  4"},   {4116, 3072, "4116x3072"},
        {0, 480, "       "},   {640, -1, "       "},
    };
    PictureState picture;
    for (const Case& c : cases) {
        picture.SetSize(c.width, c.height);
        EXPECT_EQ(picture.SizeText(), c.text) << c.width << "x" << c.height;
        EXPECT_EQ(picture.Info().width, c.width);
        EXPECT_EQ(picture.Info().height, c.height);
    }

    // A new capture record keeps the size that was set for the picture and clears retouching
    // only when the conditions say so.
    picture.SetSize(800, 600);
    CaptureInfo conditions;
    conditions.version = 90;
    conditions.fine = 1;
    conditions.width = 1;
    conditions.height = 1;
    // SnapshotInfo takes the version and the fine flag from the conditions, but keeps 800x600 from
    // SetSize instead of their 1x1.
    picture.SnapshotInfo(conditions);
    picture.MarkRetouched(true);
    CaptureInfo info = picture.Info();
    EXPECT_EQ(info.version, 90);
    EXPECT_EQ(info.fine, 1);
    EXPECT_EQ(info.width, 800);
    EXPECT_EQ(info.height, 600);
    EXPECT_EQ(info.retouched, 1);
    // A second snapshot takes retouched from the conditions, which leave it 0, so the flag set by
    // MarkRetouched is cleared.
    picture.SnapshotInfo(conditions);
    EXPECT_EQ(picture.Info().retouched, 0);
}

TEST(PictureStateTest, SavedTextsKeepTheDatesOfThePicture) {
    PictureState picture;
    const PictureTexts opened{"[x.jpg][Quick 5x5][ 90,0,0]",
                              "PixelResolution=0.65 um",
                              "2026:03:05 14:07:09",
                              "2026:03:05 14:07:10",
                              true,
                              0.25};
    picture.SetTexts(opened);
    EXPECT_EQ(picture.Texts(), opened);

    // Only the mode text and the pixel text are replaced. The taken and digitized dates, the
    // retouch flag and the exposure ratio stay those of the opened picture.
    picture.SetSavedTexts("[a.jpg][Quick 5x5][ 90,0,0]", "PixelResolution=0.22 um");
    PictureTexts expected = opened;
    expected.modeText = "[a.jpg][Quick 5x5][ 90,0,0]";
    expected.pixelText = "PixelResolution=0.22 um";
    EXPECT_EQ(picture.Texts(), expected);

    // The next picture's texts replace all of them, dates included.
    picture.SetTexts({});
    EXPECT_EQ(picture.Texts(), PictureTexts{});

    picture.SetFolders({"/img/", "/img/s/"});
    EXPECT_EQ(picture.Folders().imageFolder, "/img/");
    EXPECT_EQ(picture.Folders().thumbnailFolder, "/img/s/");
}

// Every field names the picture it belongs to; lengths vary so that a torn copy would also
// reallocate under a reader.
PictureTexts textsOf(int n) {
    // Appending n % 23 dots gives each picture strings of a different length. For example, picture
    // 25 gets "25..".
    const std::string id = std::to_string(n) + std::string(static_cast<std::size_t>(n % 23), '.');
    return {"mode " + id,      "pixel " + id, "taken " + id,
            "digitized " + id, n % 2 == 1,    static_cast<double>(n)};
}

// The writer sets texts, size and state for 20000 pictures while this thread reads them. Each
// check counts a read that mixes two pictures or goes back to an older one.
TEST(PictureStateTest, ReaderNeverSeesTextsOfTwoPictures) {
    PictureState picture;
    picture.SetTexts(textsOf(0));
    constexpr int kPictures = 20000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int n = 1; n <= kPictures; ++n) {
            picture.SetTexts(textsOf(n));
            picture.SetSize(n, 2 * n);
            picture.SetState(n % 2 == 0 ? ImageState::Captured : ImageState::Loaded,
                             {false, "/s" + std::to_string(n), "/l" + std::to_string(n), ""});
        }
        done.store(true);
    });

    int mixed = 0;
    int last = 0;
    bool finished = false;
    while (!finished) {
        // One more read after the writer ends, so the last picture is always seen.
        finished = done.load();
        const PictureTexts texts = picture.Texts();
        // exposureRatio holds the picture number, so the whole text set can be rebuilt with
        // textsOf and compared.
        const int n = static_cast<int>(texts.exposureRatio);
        // A number below the last one read would mean the reader saw an older picture after a
        // newer one.
        if (texts != textsOf(n) || n < last) {
            ++mixed;
        }
        last = n;
        const CaptureInfo info = picture.Info();
        // The writer always sets the height to twice the width, so any other pair is half of one
        // size and half of another.
        if (info.height != 2 * info.width) {
            ++mixed;
        }
        const std::string caption = picture.Caption();
        // A caption that has been composed must start with kCaptionBase. Any other text was read
        // while it was being written.
        if (!caption.empty() && caption.rfind(kCaptionBase, 0) != 0) {
            ++mixed;
        }
    }
    writer.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(last, kPictures);
    // Picture 20000 is even, so it was set Captured. With a false first input it shows "[NO NAME]"
    // and has an empty caption path.
    EXPECT_EQ(picture.State(), ImageState::Captured);
    EXPECT_EQ(picture.Caption(), "Halvern LUMO-1C for KROCAM  * [NO NAME] 20000x40000");
    EXPECT_EQ(picture.CaptionPath(), "");
}

}  // namespace
}  // namespace lumo
