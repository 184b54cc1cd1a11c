/*
 * Checks the text that one running instance sends to another to raise its window and open files.
 * Formatting then parsing must return any absolute path unchanged. An incomplete text is not yet
 * an answer, and anything outside the expected form is refused.
 */
#include "app/instance_message.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(InstanceMessageTest, AnyPathSurvivesTheTripAndAHalfMessageWaits) {
    const InstanceMessage sent{
        {"/home/ana/Cell T1.tif", "/data/ü%20\n\t\"x\"';rm -rf.jpg", "/a/b/c.JP2"}};
    const std::string text = FormatInstanceMessage(sent);
    // The tab inside a path is escaped, so no raw tab appears in the formatted text.
    EXPECT_EQ(text.find('\t'), std::string::npos);
    bool refused = true;
    const auto got = ParseInstanceMessage(text, refused);
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(refused);
    EXPECT_EQ(got->files, sent.files);

    // Cutting three characters off the end gives no result without setting refused, which tells
    // the caller to wait for more text.
    EXPECT_FALSE(ParseInstanceMessage(text.substr(0, text.size() - 3), refused).has_value());
    EXPECT_FALSE(refused);  // still arriving
    // raise followed by done, with no files, is a valid message.
    const auto none = ParseInstanceMessage("raise\ndone\n", refused);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->files.empty());
}

TEST(InstanceMessageTest, AnythingElseIsRefused) {
    const std::string refusedTexts[] = {
        "open /a.jpg\ndone\n",             // no raise first
        "raise\nopen a.jpg\ndone\n",       // relative path
        "raise\nopen /a b.jpg\ndone\n",    // a raw blank
        "raise\nopen /a%2.jpg\ndone\n",    // half an escape
        "raise\nopen /a%00b.jpg\ndone\n",  // a NUL byte
        "raise\ndelete /a.jpg\ndone\n",    // unknown line
        "raise\ndone\nopen /x.jpg\n",      // something after the end
        "raise\nopen \ndone\n",            // empty path
        std::string("raise\nopen /") + std::string(kMaxInstanceMessage, 'a') + "\ndone\n",
    };
    // Each text must give no result and also set refused; that is what tells a bad message from a
    // partial one. The last case is longer than kMaxInstanceMessage.
    for (const std::string& text : refusedTexts) {
        bool refused = false;
        EXPECT_FALSE(ParseInstanceMessage(text, refused).has_value()) << text.substr(0, 40);
        EXPECT_TRUE(refused) << text.substr(0, 40);
    }
}

}  // namespace
}  // namespace lumo
