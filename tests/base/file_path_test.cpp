/*
 * Tests the string helpers for paths. They split a path into its folder (with a trailing slash),
 * its parent (without one), its file name, base name and extension. The tests also cover joinPath
 * and case folding that affects ASCII letters only.
 */
#include "base/file_path.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(FilePath, PartsOfAPath) {
    // The extension runs from the last dot in the file name to the end, dot included, so ".hidden"
    // is all extension with an empty base name. A dot in a folder name, as in "/img.d/noext", is
    // ignored. For "/top.jpg" the folder is "/" but the parent is empty.
    const struct {
        const char* path;
        const char* folder;
        const char* parent;
        const char* name;
        const char* base;
        const char* extension;
    } cases[] = {
        {"/img/s/abcj.jpg", "/img/s/", "/img/s", "abcj.jpg", "abcj", ".jpg"},
        {"abc.tiff", "", "", "abc.tiff", "abc", ".tiff"},
        {"/img/x.y.JPEG", "/img/", "/img", "x.y.JPEG", "x.y", ".JPEG"},
        {"/img.d/noext", "/img.d/", "/img.d", "noext", "noext", ""},
        {"/img/", "/img/", "/img", "", "", ""},
        {"/top.jpg", "/", "", "top.jpg", "top", ".jpg"},
        {".hidden", "", "", ".hidden", "", ".hidden"},
        {"", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(parentOf(c.path), c.parent) << c.path;
        EXPECT_EQ(fileNameOf(c.path), c.name) << c.path;
        EXPECT_EQ(baseNameOf(c.path), c.base) << c.path;
        EXPECT_EQ(extensionOf(c.path), c.extension) << c.path;
    }
}

TEST(FilePath, JoinPutsOneSeparatorBetween) {
    // A separator is added only when the folder does not already end in one, and none is added for
    // an empty folder.
    EXPECT_EQ(joinPath("/img/s", "aj.jpg"), "/img/s/aj.jpg");
    EXPECT_EQ(joinPath("/img/s/", "aj.jpg"), "/img/s/aj.jpg");
    EXPECT_EQ(joinPath("", "aj.jpg"), "aj.jpg");
    // parentOf drops the trailing slash, and joinPath puts it back.
    EXPECT_EQ(joinPath(parentOf("/img/s/aj.jpg"), "bj.jpg"), "/img/s/bj.jpg");
}

TEST(FilePath, CaseIsFoldedForAsciiLettersOnly) {
    EXPECT_EQ(lowerAscii("ABC.Jpg"), "abc.jpg");
    EXPECT_EQ(lowerAscii("\xC3\x84pfel.TIF"), "\xC3\x84pfel.tif");  // UTF-8 bytes untouched
    EXPECT_TRUE(equalsNoCase(".JPEG", ".jpeg"));
    EXPECT_TRUE(equalsNoCase("", ""));
    EXPECT_FALSE(equalsNoCase(".jpg", ".jpeg"));
    EXPECT_FALSE(equalsNoCase("\xC3\x84", "\xC3\xA4"));  // no folding beyond ASCII
    EXPECT_FALSE(equalsNoCase("a[", "A{"));              // '[' and '{' are not letters
}

}  // namespace
}  // namespace lumo
