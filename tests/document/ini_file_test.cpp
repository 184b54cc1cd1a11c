/*
 * Tests IniFile, a text model of an INI file that parses bytes, answers lookups by section and
 * key, and writes values back while keeping every byte it did not change. Each test first calls
 * parse or load. It then reads with find, getInt or getString, changes values with writeString,
 * and gets the text back with serialize or save. Separate tests cover the lookup rules, unsigned
 * 32-bit integer reads, buffer-sized string reads, in-place rewriting, byte-for-byte round trips,
 * atomic saving and the file-size limit.
 */
#include "document/ini_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace lumo {
namespace {

// Every line ends in CR LF. The sample holds a lower-case duplicate of AutoSave and a second
// "[user]" section, so first-match and case rules can be checked against one text.
const char kSample[] =
    "; settings\r\n"
    "[User]\r\n"
    "AutoSave = 1 \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "NoEquals\r\n"
    "Empty=\r\n"
    "Neg=-3\r\n"
    "Wrap=4294967293\r\n"
    "Big=4294967297\r\n"
    "Hex=0x1F\r\n"
    "Junk=abc\r\n"
    "Lead=12abc\r\n"
    "autosave=7\r\n"
    "\r\n"
    "[SYSTEM]\r\n"
    "Key=sys\r\n"
    "[user]\r\n"
    "Late=late\r\n"
    "AutoSave=9\r\n";

TEST(IniFile, ReadsLikePrivateProfile) {
    IniFile ini;
    ini.parse(kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* text;  // nullptr: absent
    } cases[] = {
        {"USER", "AUTOSAVE", "1"},  // case-insensitive, trimmed, first match wins
        {"user", "Quoted", "  spaced  "},
        {"USER", "Single", "x"},
        {"USER", "Half", "\"open"},     // quotes only stripped in pairs
        {"USER", "NoEquals", nullptr},  // a line without '=' holds no key
        {"USER", "Empty", ""},
        {"USER", "Late", "late"},  // a repeated section still counts
        {"SYSTEM", "Key", "sys"},
        {"SYSTEM", "AutoSave", nullptr},
        {"Missing", "Key", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const auto v = ini.find(c.section, c.key);
        if (c.text == nullptr) {
            EXPECT_FALSE(v.has_value());
        } else {
            ASSERT_TRUE(v.has_value());
            EXPECT_EQ(*v, c.text);
        }
    }
}

// Integers are read like an unsigned 32-bit parse. "-3" gives 2^32 - 3 = 4294967293, "4294967297"
// is 2^32 + 1 and wraps to 1, "0x1F" reads as hex 31, "12abc" keeps its leading 12, and "abc"
// gives 0 rather than the default. Only an empty or absent value returns the default 77.
TEST(IniFile, IntegersWrapAsUnsigned32) {
    IniFile ini;
    ini.parse(kSample);
    struct Case {
        const char* key;
        std::uint32_t expected;
    } cases[] = {
        {"AutoSave", 1}, {"Neg", 4294967293u}, {"Wrap", 4294967293u}, {"Big", 1},     {"Hex", 31},
        {"Junk", 0},     {"Lead", 12},         {"Empty", 77},         {"Absent", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.getInt("USER", c.key, 77), c.expected);
    }
    // Casting the unsigned result back to a signed 32-bit or 16-bit type recovers the stored
    // negative number.
    EXPECT_EQ(static_cast<std::int32_t>(ini.getInt("USER", "Wrap", 0)), -3);
    EXPECT_EQ(static_cast<std::int16_t>(ini.getInt("USER", "Neg", 0)), -3);
}

TEST(IniFile, StringsAreCutToTheBuffer) {
    IniFile ini;
    ini.parse("[S]\nLong=" + std::string(400, 'a') + "\n");
    // With no size given, the read fits a 255-byte buffer: 254 characters plus the terminator. A
    // size of 5 likewise leaves 4 characters, and the default text is cut the same way.
    EXPECT_EQ(ini.getString("S", "Long", "").size(), 254u);
    EXPECT_EQ(ini.getString("S", "Long", "", 5), "aaaa");
    EXPECT_EQ(ini.getString("S", "None", "default", 4), "def");
    EXPECT_EQ(ini.getString("S", "None", "default"), "default");
}

TEST(IniFile, WritesInPlaceAndKeepsEveryOtherByte) {
    const std::string original =
        "; comment kept\n"
        "[Other]\n"
        "  Foreign = keep me  \n"
        "[USER]\r\n"
        "AutoSave=0\r\n"
        "Unknown=stays\r\n"
        "\r\n"
        "[Tail]\n"
        "X=1";  // no line end on the last line
    IniFile ini;
    ini.parse(original);
    // The existing key is found case-insensitively, and its line is rewritten with the spelling
    // passed here, which is why the expected output shows AUTOSAVE.
    ini.writeString("user", "AUTOSAVE", "1");
    ini.writeString("USER", "NewKey", "v");
    ini.writeString("Tail", "Y", "2");
    ini.writeString("Fresh", "Z", "line\r\nbreak");
    // New keys go after the last key of their section and before its blank line, and new lines and
    // sections end in CR LF. The unterminated last line gains a line end once a key follows it,
    // and CR LF inside a value becomes two spaces.
    EXPECT_EQ(ini.serialize(),
              "; comment kept\n"
              "[Other]\n"
              "  Foreign = keep me  \n"
              "[USER]\r\n"
              "AUTOSAVE=1\r\n"
              "Unknown=stays\r\n"
              "NewKey=v\r\n"
              "\r\n"
              "[Tail]\n"
              "X=1\r\n"
              "Y=2\r\n"
              "[Fresh]\r\n"
              "Z=line  break\r\n");
    // Keys added through the model read back and rewrite in place.
    ini.writeString("USER", "newkey", "w");
    EXPECT_EQ(ini.find("USER", "NewKey"), "w");
    EXPECT_EQ(ini.find("Fresh", "Z"), "line  break");
}

TEST(IniFile, UnchangedModelWritesTheSameBytes) {
    // Mixes LF, CR LF, a lone CR, blank lines, a line without '=' and a missing final line end.
    // Writing the value the key already has must leave all of these as they were.
    const std::string original = "x\n[A]\r\nk=v\n\n\n;c\r[B]\nnoeq\nk2 = \"q\"";
    IniFile ini;
    ini.parse(original);
    EXPECT_EQ(ini.serialize(), original);
    ini.writeString("A", "k", "v");
    EXPECT_EQ(ini.serialize(), original);
}

TEST(IniFile, SavesAtomicallyAndLoadsBack) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "ini_save";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "a.ini").string();
    IniFile ini;
    // Loading a path that does not exist fails, yet the model stays usable for writing.
    EXPECT_FALSE(ini.load(path));
    ini.writeString("USER", "A", "1");
    ASSERT_TRUE(ini.save(path));
    IniFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.getInt("USER", "A", 0), 1u);
    // The save goes through a temporary file in the same folder, so after it only a.ini may
    // remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temp left
    EXPECT_FALSE(ini.save((dir / "missing" / "b.ini").string()));
}

TEST(IniFile, OversizedFileLoadsEmpty) {
    const auto path = std::filesystem::path(testing::TempDir()) / "huge.ini";
    {
        std::ofstream out(path, std::ios::binary);
        out << "[USER]\nAutoSave=1\n";
        // The valid sections come first, so only the size check can explain why nothing is found
        // after the load.
        out << std::string(IniFile::kMaxFileBytes, 'x');
    }
    IniFile ini;
    EXPECT_FALSE(ini.load(path.string()));
    EXPECT_TRUE(ini.wasOversized());
    EXPECT_FALSE(ini.find("USER", "AutoSave").has_value());
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace lumo
