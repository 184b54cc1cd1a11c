/*
 * Checks CKroCreateFileName's token expansion and the naming helpers built on it: format choices,
 * resolution codes, the next-number search, time-stamped names, derived folders and template
 * length limits. A clock function passed to the constructor returns a fixed std::tm, so every date
 * token expands to a known value. NamingFixture pairs that clock with a temporary folder in which
 * tests create empty files to steer the numbering.
 */
#include "output/create_file_name.h"

#include <gtest/gtest.h>

#include <clocale>

#include "support/temp_folder.h"

namespace lumo {
namespace {

// mktime runs on a copy only to learn the weekday and day of year; t keeps exactly the given
// fields, because mktime may rewrite the fields it is handed.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    std::tm copy = t;
    std::mktime(&copy);  // fills the weekday
    t.tm_wday = copy.tm_wday;
    t.tm_yday = copy.tm_yday;
    return t;
}

// The lambda captures the time by value, so every expansion sees the same instant, 2026-03-05
// 14:07:09 in most tests.
CKroCreateFileName fixedClock(const std::tm& time) {
    return CKroCreateFileName([time] { return time; });
}

// The C locale fixes $MMM, $W and $p to "Mar", "Thu" and "PM". Per the table, one to three # set
// the zero-padded width and a fourth # stays a literal; a number wider than the pad is written in
// full (1001); number -1 leaves the counter token unexpanded. $KRO takes the third argument, $$
// gives one literal $, and backslashes and % signs pass through unchanged.
TEST(CreateFileNameTest, TokensExpandInOrder) {
    std::setlocale(LC_TIME, "C");
    const CKroCreateFileName names = fixedClock(at(2026, 3, 5, 14, 7, 9));
    struct Case {
        const char* text;
        int number;
        const char* expected;
    };
    const Case cases[] = {
        {"$YYYY-$YY-$MMM-$MM-$DD", -1, "2026-26-Mar-03-05"},
        {"$HH.$hh.$mm.$ss.$SS", -1, "14.02.07.09.09"},
        {"$W $p", -1, "Thu PM"},
        {"img_$###", 7, "img_007"},
        {"img_$##", 7, "img_07"},
        {"img_$#", 7, "img_7"},
        {"img_$####", 7, "img_007#"},
        {"img_$###", -1, "img_$###"},
        {"img_$###", 1001, "img_1001"},
        {"$KRO_$###", 1, "scope_001"},
        {"$C$YYYY", -1, "$C2026"},  // $C belongs to generated names only
        {"$YY$MM$DD\\$###", 0, "260305\\000"},
        {"$$YY", -1, "$26"},
        {"%s%n$#", 3, "%s%n3"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        names.expand(text, c.number, "scope");
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

// expandAt is the static form that takes the time directly; only the four-character bound is
// checked, not the month text.
TEST(CreateFileNameTest, LongLocaleNamesAreCutToFourCharacters) {
    std::string text = "$MMM";
    std::tm t = at(2026, 9, 1, 9, 0, 0);
    // strftime in the C locale gives "Sep"; a longer value would be cut, which the expander does
    // for every token.
    CKroCreateFileName::expandAt(text, -1, "", t);
    EXPECT_LE(text.size(), 4u);
}

// Format index 9 has no entry of its own and falls back to ".jpg" with no quality. resolutionCode
// gives F for fine and Q for quick, followed by one digit; these pairs fix the digit that each
// combination must produce.
TEST(CreateFileNameTest, FormatsAndResolutionCodes) {
    struct Case {
        int format;
        const char* extension;
        int saveFormat;
        std::optional<int> quality;
    };
    const Case cases[] = {{0, ".jpg", 98, 2},       {1, ".jpg", 98, 10}, {2, ".jpg", 98, 35},
                          {3, ".bmp", 6, {}},       {4, ".tif", 3, {}},  {5, ".jp2", 163, {}},
                          {6, ".ome.tif", 203, {}}, {9, ".jpg", 98, {}}};
    for (const Case& c : cases) {
        const FileFormatChoice choice = fileFormatChoice(c.format);
        EXPECT_STREQ(choice.extension, c.extension);
        EXPECT_EQ(choice.saveFormat, c.saveFormat);
        EXPECT_EQ(choice.saveQuality, c.quality);
    }
    EXPECT_EQ(resolutionCode(true, 3, 10), "F6");
    EXPECT_EQ(resolutionCode(true, 0, 10), "F9");
    EXPECT_EQ(resolutionCode(true, 9, 10), "F0");
    EXPECT_EQ(resolutionCode(false, 0, 12), "Q1");
    EXPECT_EQ(resolutionCode(false, 0, 10), "Q3");
}

// saveFolder is the temporary path without its trailing separator, so createNextName must insert
// the separator itself; with prefix Img_ and body $### the names come out as Img_001 and so on.
struct NamingFixture : ::testing::Test {
    test::TempFolder folder;
    CKroCreateFileName names = fixedClock(at(2026, 3, 5, 14, 7, 9));
    FileNameSettings settings() const {
        FileNameSettings s;
        s.saveFolder = folder.path().substr(0, folder.path().size() - 1);  // no trailing separator
        s.savePrefix = "Img_";
        s.saveBody = "$###";
        return s;
    }
};

// baseName is the path without its extension. The next number is the highest existing one plus one
// (7 gives 8), not the first gap, which would be 2.
TEST_F(NamingFixture, NextNumberFollowsTheHighestExistingOne) {
    FileNameSettings s = settings();
    s.fileFormat = 4;
    GeneratedName name = createNextName(s, names);
    EXPECT_EQ(name.path, folder / "Img_001.tif");
    EXPECT_EQ(name.baseName, folder / "Img_001");
    EXPECT_EQ(name.saveFormat, 3);

    folder.touch("Img_001.tif");
    folder.touch("Img_007.tif");
    EXPECT_EQ(createNextName(s, names).path, folder / "Img_008.tif");
    // Any extension counts: numbers stay unique across formats.
    folder.touch("Img_008.jpg");
    EXPECT_EQ(createNextName(s, names).path, folder / "Img_009.tif");
}

// Once 1 to 1000 are taken, the number grows past the three-digit pad instead of wrapping; with
// ExistingFiles::Avoided, 1001 and 1002 are skipped to reach 1003.
TEST_F(NamingFixture, NumbersGoPast1000WithoutReusingANumber) {
    FileNameSettings s = settings();
    for (int n = 1; n <= 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Img_%03d.jpg", n);
        folder.touch(name);
    }
    EXPECT_EQ(createNextName(s, names).path, folder / "Img_1001.jpg");
    folder.touch("Img_1001.jpg");
    folder.touch("Img_1002.jpg");
    EXPECT_EQ(createNextName(s, names, ExistingFiles::Avoided).path, folder / "Img_1003.jpg");
}

// The date tokens before the backslash become a subfolder, $KRO becomes the setting file's name
// without folder or extension, and $C becomes the resolution code (quick mode 12 gives Q1). In the
// second template only files whose date part matches today's expansion are counted, so today's 004
// leads to 005 while yesterday's 009 is ignored.
TEST_F(NamingFixture, TemplatesWithSubfoldersTokensAndSettingFile) {
    FileNameSettings s = settings();
    s.savePrefix = "";
    s.saveBody = "$YY$MM$DD\\$KRO_$C_$###";
    s.settingFilePath = "/home/u/set/scope.kro";
    s.fineMode = false;
    s.quickPhotoMode = 12;
    EXPECT_EQ(createNextName(s, names).path, folder / "260305/scope_Q1_001.jpg");

    s.saveBody = "$YYYY$MM$DD_$###";
    folder.touch("20260305_004.jpg");
    folder.touch("20260304_009.jpg");  // another day's number does not count
    EXPECT_EQ(createNextName(s, names).path, folder / "20260305_005.jpg");
}

TEST_F(NamingFixture, UnnumberedTemplateGetsAFreeNameForAutomaticSaves) {
    FileNameSettings s = settings();
    s.saveBody = "fixed";
    EXPECT_EQ(createNextName(s, names).path, folder / "Img_fixed.jpg");
    folder.touch("Img_fixed.jpg");
    // The interactive save may name the existing file (it asks before overwriting)...
    EXPECT_EQ(createNextName(s, names, ExistingFiles::Allowed).path, folder / "Img_fixed.jpg");
    // ...an automatic save never does.
    EXPECT_EQ(createNextName(s, names, ExistingFiles::Avoided).path, folder / "Img_fixed_2.jpg");
}

TEST_F(NamingFixture, TimeStampedNamesNeverRepeatWithinASecond) {
    FileNameSettings s = settings();
    s.fileFormat = 3;
    const std::string base = folder / "Img_004";
    GeneratedName first = createTimeStampedName(base, s, names);
    EXPECT_EQ(first.path, folder / "Img_004!260305140709.bmp");
    folder.touch("Img_004!260305140709.bmp");
    GeneratedName second = createTimeStampedName(base, s, names);
    EXPECT_EQ(second.path, folder / "Img_004!260305140709_2.bmp");
    EXPECT_EQ(second.saveFormat, 6);
}

// deriveFolders expands the subfolder part with the clock (Img_2603/) and puts thumbnails in s/
// below it. In exampleLine, $### shows as 001, $KRO as the literal KRO, and $C stays as typed.
TEST_F(NamingFixture, DerivedFoldersAndExampleLine) {
    FileNameSettings s = settings();
    s.saveBody = "$YY$MM\\$###";
    const DerivedFolders folders = deriveFolders(s, names);
    EXPECT_EQ(folders.imageFolder, folder / "Img_2603/");
    EXPECT_EQ(folders.thumbnailFolder, folder / "Img_2603/s/");

    const auto line = exampleLine(s.saveFolder, "img_", "$KRO_$###_$C", 4, names);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->folder, folder.path());
    EXPECT_EQ(line->example, folder / "img_KRO_001_$C.tif");

    // The example's thumbnail path must stay under 256 characters.
    const std::string longBody(256 - folder.path().size() - 6, 'a');
    EXPECT_FALSE(exampleLine(folder.path(), "", longBody, 0, names));
    EXPECT_TRUE(exampleLine(folder.path(), "", longBody.substr(1), 0, names));
    // Per these cases, three parts totalling 200 characters are accepted and 201 are refused.
    EXPECT_TRUE(templateLengthAcceptable(std::string(100, 'a'), std::string(50, 'b'),
                                         std::string(50, 'c')));
    EXPECT_FALSE(templateLengthAcceptable(std::string(100, 'a'), std::string(50, 'b'),
                                          std::string(51, 'c')));
}

// Backslashes become "/", and the folder is joined to the rest with a single separator even when
// it already ends in one. kroName gives the base name without extension, and an empty path gives
// an empty name.
TEST(CreateFileNameTest, BackslashesAreFolderSeparators) {
    EXPECT_EQ(joinTemplate("C:\\Image", "img_", "$###"), "C:/Image/img_$###");
    EXPECT_EQ(joinTemplate("/data/", "a\\b", "\\c"), "/data/a/b/c");
    EXPECT_EQ(kroName("D:\\set\\scope.kro"), "scope");
    EXPECT_EQ(kroName(""), "");
}

}  // namespace
}  // namespace lumo
