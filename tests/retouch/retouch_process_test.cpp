/*
 * Drives CKroRetouchProcess through a fake editor to check what a retouch session leaves in the
 * buffers and in the document. Execute opens the editor through RetouchEditor::Open. The fake
 * answers from its own thread: it submits a job, waits until the serving side has run it, and then
 * ends the session with the outcome from decide. The tests then read the current still, buffer 2,
 * the image state, the capture info and any pending error. RetouchSession is also tested alone:
 * jobs submitted to it run on the thread inside Serve until End is called.
 */
#include "retouch/retouch_process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "document/kro_doc.h"
#include "flow/buffer_control.h"
#include "retouch/retouch_document_link.h"
#include "retouch_pictures.h"

namespace lumo {
namespace {

// Ends every session at once with the outcome it was given, as the dialog would.
struct FakeEditor : RetouchEditor {
    // When false, Open refuses, as an editor that could not be shown would.
    bool shows = true;
    int opened = 0;
    // Chooses the outcome from the picture the session started with.
    std::function<RetouchOutcome(const Image&)> decide;
    std::thread ui;
    // Assigning over a joinable std::thread, or destroying one, calls std::terminate. The last UI
    // thread is therefore joined here and before each new one starts.
    ~FakeEditor() override {
        if (ui.joinable()) {
            ui.join();
        }
    }
    bool Open(std::shared_ptr<RetouchSession> session) override {
        ++opened;
        if (!shows) {
            return false;
        }
        if (ui.joinable()) {
            ui.join();
        }
        // From another thread, after a job ran on the serving one.
        ui = std::thread([this, session] {
            // The flag is shared through a shared_ptr, so the job and the waiting loop see the
            // same atomic. End comes only after the job has run.
            const auto ran = std::make_shared<std::atomic<bool>>(false);
            session->Submit([ran] { ran->store(true); });
            while (!ran->load()) {
                std::this_thread::yield();
            }
            session->End(decide(session->Start()));
        });
        return true;
    }
};

class RetouchProcessTest : public ::testing::Test {
protected:
    // Buffer 2 and the current still both start as start_. A kept result shows up as shared
    // pixels, and a dropped one as start_ coming back.
    void SetUp() override {
        process_.SetBufferControl(&buffers_);
        process_.AttachRetouchDocument(&link_);
        process_.SetEditor(&editor_);
        buffers_.SetCurrentStill(start_);
        buffers_.StoreBuffer(2, start_);
    }
    CKroDoc doc_;
    // Built from doc_, so it must be declared after it. process_ is declared after everything it
    // is given pointers to, so it is destroyed before them.
    RetouchDocumentLink link_{doc_};
    CKroBufferControl buffers_;
    FakeEditor editor_;
    CKroRetouchProcess process_;
    Image start_ = retouch_test::noisePicture(8, 6, PixelFormat::BGR24);
};

TEST_F(RetouchProcessTest, WithoutAPictureNothingOpens) {
    // Image state 0 means there is no picture, so Execute answers 0 without opening the editor.
    doc_.SetImageState(0);
    EXPECT_EQ(process_.Execute(2, 2), 0);
    EXPECT_EQ(editor_.opened, 0);
}

TEST_F(RetouchProcessTest, OkStoresTheEditedPictureAndMarksItRetouched) {
    const Image edited = retouch_test::noisePicture(4, 3, PixelFormat::Gray8);
    editor_.decide = [&](const Image&) { return RetouchOutcome{true, edited, 0, 0}; };
    struct Case {
        ImageState before, after;
    };
    // Saved states become unsaved, and an unsaved state stays as it is.
    for (const Case c : {Case{ImageState::CapturedSaved, ImageState::Captured},
                         Case{ImageState::LoadedSaved, ImageState::Loaded},
                         Case{ImageState::Loaded, ImageState::Loaded}}) {
        doc_.SetImageState(static_cast<int>(c.before));
        EXPECT_EQ(process_.Execute(2, 2), 1);
        EXPECT_EQ(doc_.GetImageState(), c.after);
        // The edited picture is stored, not copied, in both buffer 2 and the current still.
        EXPECT_TRUE(buffers_.Fetch(2).sharesPixelsWith(edited));
        EXPECT_TRUE(buffers_.GetCurrentStill().sharesPixelsWith(edited));
        EXPECT_EQ(doc_.GetCaptureInfo().retouched, 1);
        EXPECT_EQ(doc_.GetCaptureInfo().width, 4);
        EXPECT_EQ(doc_.Picture().SizeText(), "  4x  3");
        // The still is reset so the next case starts from start_.
        buffers_.SetCurrentStill(start_);
    }
}

// Cancel, an editor that could not be shown or built, and a failed edit that changed nothing
// hand back the starting picture and leave the state; a failed edit after others keeps them.
// Failures are reported once, as the pending error.
TEST_F(RetouchProcessTest, CancelGivesBackTheStartAndAFailedEditKeepsTheEditsBeforeIt) {
    struct Case {
        const char* name;
        bool shows;
        RetouchOutcome outcome;
        int code, subCode;
        bool kept;  // the outcome's picture, marked retouched; otherwise the start
    };
    const Image partial = retouch_test::noisePicture(2, 2, PixelFormat::BGR24);
    const Image unchanged = start_.clone();
    // Outcomes list acceptance, picture, a third value and the error detail. A nonzero detail
    // reports code 241 with the detail as subcode. An editor that is not shown reports 241 and 1,
    // and the third value 3 reports 244 and 1.
    const Case cases[] = {
        {"cancel", true, {false, partial, 0, 0}, 0, 0, false},
        {"white balance failed after edits", true, {false, partial, 0, 12}, 241, 12, true},
        {"resize at OK failed after edits", true, {true, partial, 0, 11}, 241, 11, true},
        {"first edit failed", true, {false, unchanged, 0, 2}, 241, 2, false},
        {"editor not built", true, {false, {}, 3, 0}, 244, 1, false},
        {"editor not shown", false, {}, 241, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc_.ClearPendingError();
        doc_.Picture().MarkRetouched(false);
        doc_.SetImageState(static_cast<int>(ImageState::CapturedSaved));
        buffers_.SetCurrentStill(start_);
        editor_.shows = c.shows;
        editor_.decide = [&](const Image&) { return c.outcome; };
        // Every case answers 1, even when the editor is not shown.
        EXPECT_EQ(process_.Execute(2, 2), 1);
        int code = 0;
        int subCode = 0;
        // The call answers whether an error is pending; with none, both codes stay 0.
        EXPECT_EQ(doc_.GetPendingError(code, subCode), c.code != 0);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(subCode, c.subCode);
        if (c.kept) {
            EXPECT_TRUE(buffers_.GetCurrentStill().sharesPixelsWith(c.outcome.picture));
            EXPECT_TRUE(buffers_.Fetch(2).sharesPixelsWith(c.outcome.picture));
            EXPECT_EQ(doc_.GetImageState(), ImageState::Captured);
            EXPECT_EQ(doc_.GetCaptureInfo().retouched, 1);
            EXPECT_EQ(doc_.GetCaptureInfo().width, 2);
        } else {
            EXPECT_TRUE(buffers_.GetCurrentStill().sharesPixelsWith(start_));
            EXPECT_EQ(doc_.GetImageState(), ImageState::CapturedSaved);
            EXPECT_EQ(doc_.GetCaptureInfo().retouched, 0);
        }
    }
}

TEST(RetouchSessionTest, JobsRunOnTheServingThreadUntilTheEnd) {
    auto session = std::make_shared<RetouchSession>(Image{});
    std::thread::id ran;
    RetouchOutcome outcome;
    // Serve blocks on its own thread and returns the outcome handed to End from inside the job.
    std::thread serving([&] { outcome = session->Serve(); });
    ASSERT_TRUE(session->Submit([&] {
        ran = std::this_thread::get_id();
        session->End(RetouchOutcome{true, {}, 0, 7});
    }));
    const std::thread::id servingId = serving.get_id();
    serving.join();
    EXPECT_EQ(ran, servingId);
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.errorDetail, 7);
    // After End, Submit refuses new jobs, and a second Serve returns the stored accepted outcome
    // without blocking.
    EXPECT_FALSE(session->Submit([] {}));
    session->Cancel();  // a later end changes nothing
    EXPECT_TRUE(session->Serve().accepted);
}

}  // namespace
}  // namespace lumo
