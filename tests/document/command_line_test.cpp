/*
 * Table-driven checks of CommandLine::parse and CommandLine::resolve. Each case feeds an argument
 * list to parse and compares the fields it fills: setting file, INI file, reset flag, camera
 * choice, help and version flags, and the plain parameters kept as pictures to open. The cases
 * show that options take a slash or a dash in either case, with the value glued on ("-cb.kro") or
 * in the next argument. Text that only looks like an option, such as a slash path, stays a
 * parameter.
 */
#include "document/command_line.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(CommandLineTest, OptionsAndValues) {
    struct Case {
        std::vector<std::string> args;
        bool settingGiven;
        std::string setting;
        bool iniGiven;
        std::string ini;
        bool reset;
    };
    const Case cases[] = {
        {{}, false, "", false, "", false},
        {{"/c", "a.kro"}, true, "a.kro", false, "", false},
        {{"-cb.kro"}, true, "b.kro", false, "", false},
        {{"-C", "x"}, true, "x", false, "", false},
        {{"/I", "/home/u/lumo.ini"}, false, "", true, "/home/u/lumo.ini", false},
        {{"/r"}, false, "", false, "", true},
        {{"-R", "/c", "a"}, true, "a", false, "", false},  // /r counts only when last
        {{"/c", "a", "/i", "b", "/r"}, true, "a", true, "b", true},
        {{"/home/u/pic.jpg"}, false, "", false, "", false},  // a path, not an option
        {{"/ccc"}, false, "", false, "", false},
    };
    for (const Case& c : cases) {
        const CommandLine cl = CommandLine::parse(c.args);
        // The joined arguments go into every failure message, so a failing row can be told apart
        // from the rest.
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        EXPECT_EQ(cl.settingFileGiven, c.settingGiven) << joined;
        EXPECT_EQ(cl.settingFile, c.setting) << joined;
        EXPECT_EQ(cl.iniFileGiven, c.iniGiven) << joined;
        EXPECT_EQ(cl.iniFile, c.ini) << joined;
        EXPECT_EQ(cl.reset, c.reset) << joined;
    }
}

TEST(CommandLineTest, CameraChoice) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--camera", "aravis"}, "aravis"},
        {{"--camera=aravis:Fake_1", "/c", "a"}, "aravis:Fake_1"},
        {{"--camera", "sim", "x.jpg"}, "sim"},
        {{"-c", "a.kro"}, ""},
    };
    for (const auto& [args, camera] : cases) {
        const CommandLine cl = CommandLine::parse(args);
        EXPECT_EQ(cl.camera, camera) << args.front();
        // At most one file is left in each case, so a camera name given as a separate argument
        // ("sim") is consumed rather than opened as a picture.
        EXPECT_TRUE(cl.files.size() <= 1) << args.front();
    }
}

TEST(CommandLineTest, PlainParametersArePicturesToOpen) {
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        {{"/home/a/cell.tif"}, {"/home/a/cell.tif"}},
        {{"a.jpg", "/c", "s.kro", "b.png"}, {"a.jpg", "b.png"}},
        {{"--", "-odd.jpg", "/r"}, {"-odd.jpg", "/r"}},
        {{"/i", "my.ini", "x.jpg"}, {"x.jpg"}},
    };
    for (const auto& [args, files] : cases) {
        EXPECT_EQ(CommandLine::parse(args).files, files) << args.front();
    }
    // After "--" every argument is a file, so "/r" there does not set reset.
    EXPECT_FALSE(CommandLine::parse({"--", "/r"}).reset);
}

TEST(CommandLineTest, HelpAndVersion) {
    EXPECT_TRUE(CommandLine::parse({"--help"}).showHelp);
    EXPECT_TRUE(CommandLine::parse({"--version"}).showVersion);
    EXPECT_FALSE(CommandLine::parse({"/c", "x"}).showHelp);
}

TEST(CommandLineTest, ResolveAddsExtensionAndProgramFolder) {
    // The extension is added only when the name has none, and the program folder is prefixed only
    // to relative names; an empty name stays empty.
    EXPECT_EQ(CommandLine::resolve("setup", ".kro", "/opt/lumo"), "/opt/lumo/setup.kro");
    EXPECT_EQ(CommandLine::resolve("setup.txt", ".kro", "/opt/lumo"), "/opt/lumo/setup.txt");
    EXPECT_EQ(CommandLine::resolve("/tmp/a", ".ini", "/opt/lumo"), "/tmp/a.ini");
    EXPECT_EQ(CommandLine::resolve("", ".ini", "/opt/lumo"), "");
}

}  // namespace
}  // namespace lumo
