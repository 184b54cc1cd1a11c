/*
 * Tests the user tools feature. prepareInvocation turns a tool's argument template into a program,
 * an argument list and a working folder. It replaces %F with the picture path and %L with the
 * picture's folder, and splits the text into arguments without a shell. UserToolList holds at most
 * nine tools, reorders them, serializes and parses them, and stores them in a file or deletes that
 * file.
 */
#include "app/user_tools.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lumo {
namespace {

namespace fs = std::filesystem;

TEST(UserToolsTest, ArgumentsStayOneEntryPerFileName) {
    // Replacement happens after the template is split into arguments, so a path with a space stays
    // one argument, and "%F.bak" becomes the path plus ".bak" as a single entry.
    const UserTool tool{"View", "/usr/bin/viewer", "--open \"%F\" -d %L %F.bak", "%L/work"};
    const ToolInvocation call =
        prepareInvocation(tool, "/home/me/My Pictures/Img_001.jpg", "/home/me/My Pictures");
    EXPECT_EQ(call.program, "/usr/bin/viewer");
    const std::vector<std::string> expected = {"--open", "/home/me/My Pictures/Img_001.jpg", "-d",
                                               "/home/me/My Pictures",
                                               "/home/me/My Pictures/Img_001.jpg.bak"};
    EXPECT_EQ(call.arguments, expected);
    // "%L/work" expands the same way, giving the picture folder followed by "/work".
    EXPECT_EQ(call.directory, "/home/me/My Pictures/work");
}

TEST(UserToolsTest, NoPictureGivesEmptyArgumentAndShellTextStaysLiteral) {
    const UserTool tool{"T", "prog", "%F; rm -rf $HOME", ""};
    const ToolInvocation call = prepareInvocation(tool, "", "");
    // With no picture, the unquoted %F adds no argument at all, and ";" and "$HOME" reach the
    // program as literal text.
    const std::vector<std::string> expected = {";", "rm", "-rf", "$HOME"};
    EXPECT_EQ(call.arguments, expected);
    // A quoted %F with no picture is still passed, as an empty argument.
    EXPECT_EQ(prepareInvocation({"T", "p", "\"%F\"", ""}, "", "").arguments,
              std::vector<std::string>{""});
}

TEST(UserToolsTest, ListHoldsAtMostNineAndRoundTrips) {
    UserToolList list;
    // Twelve tools are added, and the last three are dropped by the nine-entry cap.
    for (int i = 0; i < 12; ++i) {
        list.add({"Tool " + std::to_string(i), "cmd", "a\nb", "dir"});
    }
    ASSERT_EQ(list.tools().size(), 9u);
    // moveUp(1) swaps entries 0 and 1, so "Tool 1" leads; in the new order index 7 still holds
    // "Tool 7", and moveDown(7) swaps it with index 8.
    list.moveUp(1);
    list.moveDown(7);
    EXPECT_EQ(list.tools()[0].title, "Tool 1");
    EXPECT_EQ(list.tools()[8].title, "Tool 7");
    const UserToolList back = UserToolList::parse(list.serialize());
    ASSERT_EQ(back.tools().size(), 9u);
    EXPECT_EQ(back.tools()[0].title, "Tool 1");
    EXPECT_EQ(back.tools()[0].arguments, "a b");  // a line break cannot reach the file
    // A document whose only [Tool] section holds nothing but a Title parses to an empty list.
    EXPECT_TRUE(UserToolList::parse("garbage\n[Tool]\nTitle=x\n").empty());
}

TEST(UserToolsTest, StoreWritesOrDeletesTheFile) {
    const fs::path dir = fs::temp_directory_path() / "lumo_user_tools_test";
    fs::create_directories(dir);
    const std::string path = (dir / "Lumo1c.tdt").string();
    UserToolList list;
    list.add({"Edit", "editor", "%F", ""});
    ASSERT_TRUE(list.store(path));
    // Loading the stored file gives back a list equal to the one written.
    EXPECT_EQ(UserToolList::load(path).tools(), list.tools());
    ASSERT_TRUE(UserToolList().store(path));  // an empty list deletes the file
    EXPECT_FALSE(fs::exists(path));
    // Loading a path with no file gives an empty list rather than an error.
    EXPECT_TRUE(UserToolList::load(path).empty());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace lumo
