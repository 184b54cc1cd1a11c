/*
 * Checks settingFileProblem, which gives the reason a file cannot be read as a setting file or an
 * empty text when it can. It also checks a document started with an unreadable setting file, which
 * must keep the INI values, remember the file it could not read and leave its setting file path
 * empty.
 */
#include "document/setting_file_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/doc_fixture.h"
#include "document/ini_file.h"

namespace lumo {
namespace {

using SettingFileCheckTest = testing_support::DocTest;

// The oversized file is one byte over IniFile::kMaxFileBytes, so the limit itself is tested at its
// edge.
TEST_F(SettingFileCheckTest, ReasonsAFileCannotBeLoaded) {
    writeFile("ok.kro", "[USER]\nAutoSave=1\n");
    writeFile("big.kro", std::string(IniFile::kMaxFileBytes + 1, 'x'));
    std::filesystem::create_directories(path("dir.kro"));
    struct Case {
        std::string file, reason;
    };
    const Case cases[] = {{path("ok.kro"), ""},
                          {path("missing.kro"), "the file does not exist"},
                          {path("dir.kro"), "it is a folder, not a file"},
                          {path("big.kro"), "the file is too large to be a setting file"},
                          {"", "no file was named"}};
    for (const Case& c : cases) {
        EXPECT_EQ(settingFileProblem(c.file), c.reason) << c.file;
    }
}

// A load that cannot read its file changes nothing, and a start-up naming such a file takes the
// user's settings from the INI.
TEST_F(SettingFileCheckTest, UnreadFileChangesNoSetting) {
    writeFile("Lumo1c.ini", "[USER]\nAutoSave=1\nSavePrefix=Mine_\n");
    // "/c missing" names a setting file that does not exist. The document records it as
    // missing.kro in the fixture folder.
    auto doc = start({"/c", "missing"});
    EXPECT_EQ(doc->m_AutoSave, 1u);
    EXPECT_EQ(doc->m_SavePrefix, "Mine_");
    EXPECT_EQ(doc->UnreadSettingFile(), path("missing.kro"));
    EXPECT_TRUE(doc->SettingFilePath().empty());
    // The prefix is changed after start-up, so a failed load that reset the settings would show
    // here.
    doc->m_SavePrefix = "Now_";
    EXPECT_FALSE(doc->LoadSettingFile(path("missing.kro")));
    EXPECT_EQ(doc->m_SavePrefix, "Now_");
    EXPECT_TRUE(doc->SettingFilePath().empty());
}

}  // namespace
}  // namespace lumo
