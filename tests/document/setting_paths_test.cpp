/*
 * Checks how setting file paths are derived from the command line, the program path and the
 * settings folder. It also checks the default image folder, taken from HOME or the account's home,
 * and the user data folder, kept beside a writable program or under the XDG data folder. An
 * installed program, marked by a file under share/lumo1c, uses the XDG folders.
 */
#include "document/setting_paths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace lumo {
namespace {

// "/c" names a user setting file with ".kro" appended, and a bare name is placed in the settings
// folder. "/i" replaces the INI name. Of "/i" and "/r", the one that comes later decides the
// paths.
TEST(SettingPaths, CommandLineFilesAndDerivedNames) {
    struct Case {
        std::vector<std::string> args;
        const char* ini;
        const char* user;
        const char* close;
    } cases[] = {
        {{}, "/cfg/Lumo1c.ini", "/cfg/Lumo1c.ini", "/cfg/Lumo1c.ini"},
        {{"/c", "mine"}, "/cfg/Lumo1c.ini", "/cfg/mine.kro", "/cfg/Lumo1c.ini"},
        {{"/c", "/data/sets/mine"}, "/cfg/Lumo1c.ini", "/data/sets/mine.kro", "/cfg/Lumo1c.ini"},
        {{"/i", "alt"}, "/cfg/alt.ini", "/cfg/alt.ini", "/cfg/alt.ini"},
        {{"/i", "alt", "/r"}, "/cfg/Lumo1c.ini", "", "/cfg/Lumo1c.ini"},
        {{"/r", "/i", "alt"}, "/cfg/alt.ini", "/cfg/alt.ini", "/cfg/alt.ini"},
    };
    for (const Case& c : cases) {
        const SettingPaths p =
            resolveSettingPaths(CommandLine::parse(c.args), "/opt/lumo/Lumo1c", "/cfg");
        EXPECT_EQ(p.iniPath, c.ini);
        EXPECT_EQ(p.userSource, c.user);
        EXPECT_EQ(p.closeTarget, c.close);
        // The error log is named after the program file in the settings folder, whatever the
        // arguments.
        EXPECT_EQ(p.errorLogPath, "/cfg/Lumo1cerr.log");
    }
    // Without a program path there is no close target, so nothing is written on close.
    EXPECT_EQ(resolveSettingPaths({}, "", "/cfg").closeTarget, "");  // no program: no write
    // Only the extension of the file name is replaced. A ".ini" inside a folder name is kept, and
    // a name without an extension gets ".tdt" appended.
    EXPECT_EQ(tdtPathFor("/srv/x.ini.d/Lumo1c.ini"), "/srv/x.ini.d/Lumo1c.tdt");
    EXPECT_EQ(tdtPathFor("/srv/tools.ini/settings"), "/srv/tools.ini/settings.tdt");
}

// Sets an environment variable for the scope of a test and restores it afterwards.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv, because the pointer from getenv may not
    // stay valid after the variable changes. The name is kept as a pointer, so it must outlive the
    // object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that was unset before is unset again rather than left empty.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingPaths, DefaultImageFolderLiesInTheHomeFolder) {
    {
        // With HOME set, the image folder is Pictures/Lumo under it.
        const ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(defaultImageFolder(), "/home/someone/Pictures/Lumo");
    }
    // The fallback home is computed the same way the test expects the code to find it: the
    // account's home from the password database, or "." if there is none.
    const passwd* account = ::getpwuid(::getuid());
    const std::string accountHome =
        account != nullptr && account->pw_dir != nullptr ? account->pw_dir : std::string(".");
    // Both an unset HOME and an empty HOME fall back to the account's home.
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        const ScopedEnv home("HOME", unset);
        EXPECT_EQ(defaultImageFolder(), accountHome + "/Pictures/Lumo");
    }
}

TEST(SettingPaths, UserDataBesideAWritableProgramElseInTheDataFolder) {
    const std::string tmp = ::testing::TempDir();
    // The temporary folder is writable, so UserData goes beside the program.
    EXPECT_EQ(userDataFolderFor(tmp + "Lumo1c"), tmp + "UserData");
    const ScopedEnv home("HOME", "/home/someone");
    const char* nowhere = "/no/such/folder/Lumo1c";
    {
        const ScopedEnv data("XDG_DATA_HOME", "/data/home");
        // A program in a folder that does not exist, or no program at all, uses
        // XDG_DATA_HOME/lumo1c.
        EXPECT_EQ(userDataFolderFor(nowhere), "/data/home/lumo1c/UserData");
        EXPECT_EQ(userDataFolderFor(""), "/data/home/lumo1c/UserData");
    }
    // An unset or relative XDG_DATA_HOME is not used. The folder falls back to HOME/.local/share.
    for (const char* unusable : {static_cast<const char*>(nullptr), "relative/data"}) {
        const ScopedEnv data("XDG_DATA_HOME", unusable);
        EXPECT_EQ(userDataFolderFor(nowhere), "/home/someone/.local/share/lumo1c/UserData");
    }
}

// An installed program keeps its files in the XDG folders even where it could write beside
// itself (a prefix in the user's home); the same tree without the marker stays portable.
TEST(SettingPaths, InstalledProgramUsesTheXdgFoldersEvenWhenItsFolderIsWritable) {
    namespace fs = std::filesystem;
    const fs::path prefix = fs::path(::testing::TempDir()) / "installed_prefix";
    fs::remove_all(prefix);
    fs::create_directories(prefix / "bin");
    const std::string program = (prefix / "bin" / "Lumo1c").string();
    const ScopedEnv config("XDG_CONFIG_HOME", "/config/home");
    const ScopedEnv data("XDG_DATA_HOME", "/data/home");

    // Without the marker the program counts as portable and keeps its settings and UserData beside
    // itself in bin.
    EXPECT_FALSE(isInstalledProgram(program));
    EXPECT_EQ(settingsFolderFor(program), (prefix / "bin").string());
    EXPECT_EQ(userDataFolderFor(program), (prefix / "bin" / "UserData").string());

    fs::create_directories(prefix / "share" / "lumo1c");
    // The marker file lies in share/lumo1c under the prefix, the parent of bin. Its presence alone
    // makes the program count as installed.
    std::ofstream(prefix / "share" / "lumo1c" / "installed") << "marker\n";
    EXPECT_TRUE(isInstalledProgram(program));
    EXPECT_EQ(settingsFolderFor(program), "/config/home/lumo1c");
    EXPECT_EQ(userDataFolderFor(program), "/data/home/lumo1c/UserData");
    const SettingPaths paths = resolveSettingPaths({}, program, settingsFolderFor(program));
    // With the settings folder from XDG_CONFIG_HOME, the INI and the error log both move there.
    EXPECT_EQ(paths.programIniPath, "/config/home/lumo1c/Lumo1c.ini");
    EXPECT_EQ(paths.errorLogPath, "/config/home/lumo1c/Lumo1cerr.log");
    fs::remove_all(prefix);
}

}  // namespace
}  // namespace lumo
