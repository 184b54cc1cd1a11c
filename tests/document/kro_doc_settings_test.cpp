/*
 * Tests how CKroDoc reads its settings at start and writes them at close, using the DocTest
 * fixture. The fixture starts a document with optional command-line arguments, reads and writes
 * files in a test folder, and records what the document tells its host. start reads the USER,
 * SYSTEM and CAMERA sections and range-checks the values, and WriteSettingsAtClose writes them
 * back while keeping foreign lines. Setting files (.kro) carry the USER section alone, and the
 * switches /c, /i and /r choose which files are read. Damaged input, scale records and a measured
 * white balance kept across restarts are covered too.
 */
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "document/ini_file.h"
#include "senslink/sim_control.h"

namespace lumo {
namespace {

using testing_support::DocTest;

using testing_support::rectText;

// A first start: the settings a new user meets, and the INI the first close writes.
TEST_F(DocTest, AFirstStartUsesTheDocumentedDefaults) {
    auto doc = start();
    EXPECT_EQ(doc->Save().fileFormat, 4u);  // JPEG
    EXPECT_FALSE(doc->Save().autoSave);
    EXPECT_EQ(doc->Save().prefix, "Img_");
    EXPECT_EQ(doc->m_FineMode, 1u);
    EXPECT_EQ(doc->m_LiveWindowLeft, 0u);         // live view on the right
    EXPECT_EQ(doc->Window().placement, RectL{});  // centred on the screen
    EXPECT_EQ(doc->m_SharpnessOffset, 4u);        // the CAMERA section's read default
    // The medium AE preset around the live centre.
    EXPECT_EQ(rectText(doc->AeRect()), "172,128,514,384");
    EXPECT_TRUE(doc->ScaleErrors().empty());
    EXPECT_EQ(doc->Scale(3).name, "Scale 3");
    // Close writes Lumo1c.ini in the fixture folder even on a first start, so the defaults checked
    // above become lines of the file.
    ASSERT_TRUE(doc->WriteSettingsAtClose());
    const std::string text = readFile("Lumo1c.ini");
    for (const char* line : {"FileFormat=4\r\n", "AutoSave=0\r\n", "ExposureTime=1335\r\n",
                             "WindowSizeMode=1\r\n", "WindowPlacement=0,0,0,0\r\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

TEST_F(DocTest, CloseWritesEverySectionAndReadsBackEqual) {
    {
        auto doc = start();
        // Stored as the unsigned wrap of -3, which the file must hold as 4294967293 and the next
        // start must read back as -3.
        doc->m_AeCmp = static_cast<std::uint32_t>(-3);
        doc->m_RGBRed = -12;
        doc->m_ShadingLevel = -40;
        // The CR LF inside the prefix becomes two spaces on writing, as the expected "two  lines"
        // shows.
        doc->m_SavePrefix = "two\r\nlines";
        doc->m_WhiteBalanceRect = RectL{1, 2, 3, 4};
        doc->m_AnnTextFont.face = "Face, with comma";
        // 6.25e-5 is written with six decimals as 0.000063, so the value read back differs from
        // the one set here.
        doc->m_Scales[2].barLength = 6.25e-5;
        ASSERT_TRUE(doc->WriteSettingsAtClose());
    }
    const std::string text = readFile("Lumo1c.ini");
    for (const char* line :
         {"[USER]\r\n", "[SYSTEM]\r\n", "[CAMERA]\r\n", "AeCmp=4294967293\r\n", "RGBRed=-12\r\n",
          "SavePrefix=two  lines\r\n", "EdgeAppLevelStd=4\r\n", "WhiteBalanceRect=1,2,3,4\r\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    // Texts come first, then integers, each in registry order.
    EXPECT_LT(text.find("SaveFolder="), text.find("Sensitivity="));
    EXPECT_LT(text.find("CMPP8="), text.find("CMPM8="));

    // Two documents started from the same file must read identical raw values for every USER
    // integer.
    auto first = start();
    auto second = start();
    EXPECT_EQ(static_cast<std::int32_t>(first->m_AeCmp), -3);
    EXPECT_EQ(first->m_RGBRed, -12);
    EXPECT_EQ(first->m_ShadingLevel, -40);
    EXPECT_EQ(first->m_AnnTextFont.face, "Face, with comma");
    EXPECT_DOUBLE_EQ(first->Scale(2).barLength, 0.000063);  // "%f" keeps six decimals
    EXPECT_EQ(rectText(first->m_WhiteBalanceRect), "1,2,3,4");
    for (std::size_t i = 0; i < first->UserSection().ints.size(); ++i) {
        EXPECT_EQ(first->UserSection().ints[i].raw(), second->UserSection().ints[i].raw());
    }
    // A second close of unchanged settings writes the same bytes.
    second->WriteSettingsAtClose();
    EXPECT_EQ(readFile("Lumo1c.ini"), text);
}

TEST_F(DocTest, CloseKeepsForeignContentOfTheIni) {
    writeFile("Lumo1c.ini",
              "; installation notes\r\n[Foreign]\r\nCount=3\r\n[USER]\r\nAutoSave=1\r\n"
              "Obsolete=keep\r\n");
    auto doc = start();
    EXPECT_EQ(doc->m_AutoSave, 1u);
    doc->WriteSettingsAtClose();
    const std::string text = readFile("Lumo1c.ini");
    // rfind at position 0 checks that the file still begins with the old text unchanged. Settings
    // written at close may only replace values in place or follow it.
    EXPECT_EQ(text.rfind("; installation notes\r\n[Foreign]\r\nCount=3\r\n[USER]\r\n"
                         "AutoSave=1\r\nObsolete=keep\r\n",
                         0),
              0u);
}

TEST_F(DocTest, ExposureTableSectionTravelsWithTheIni) {
    writeFile("Lumo1c.ini", "[ExposureTable]\r\nUnit=2\r\nSet=0\r\n[USER]\r\nAutoSave=1\r\n");
    {
        auto doc = start();
        EXPECT_EQ(doc->m_ExposureTable.inputUnit(), 2);
        EXPECT_EQ(doc->m_ExposureTable.activeSet(), 0);
        // The document is destroyed at the end of this block without a call to
        // WriteSettingsAtClose. The INI read below still holds Unit=3 and a Size key, so the table
        // section is written then.
        doc->m_ExposureTable.setInputUnit(3);
    }
    IniFile ini;
    ASSERT_TRUE(ini.load(iniPath()));
    EXPECT_EQ(ini.getInt("ExposureTable", "Unit", 0), 3u);
    EXPECT_TRUE(ini.find("ExposureTable", "Size").has_value());
    // With /r the table is not read from the INI and keeps the default input unit.
    EXPECT_EQ(start({"/r"})->m_ExposureTable.inputUnit(), ExposureTable().inputUnit());
}

TEST_F(DocTest, RangeCheckReplacesOutOfRangeValues) {
    writeFile("Lumo1c.ini",
              "[USER]\nFineMode=7\nQuickPhotoMode=3\nImageProfilePosition=0\nFocusPosition_x=700\n"
              "FocusPosition_y=-1\nWBSampleRect=5\nFileFormat=-1\nIntervalHour=100\n"
              "IntervalMin=60\nIntervalSec=59\nSensitivity=2\nDirection=4\nColorMode=3\n"
              "ContrastOffset=16\nTone=99999\n");
    // The replacement is fixed per key and not always the default: FineMode 7 becomes 0 though its
    // default is 1, and QuickPhotoMode becomes 10. The positions fall back to 343 or 256, while
    // in-range values such as IntervalSec 59 and Tone 99999 stay.
    auto doc = start();
    struct Case {
        const char* key;
        std::uint32_t expected;
    } cases[] = {
        {"FineMode", 0},          {"QuickPhotoMode", 10},   {"ImageProfilePosition", 256},
        {"FocusPosition_x", 343}, {"FocusPosition_y", 256}, {"WBSampleRect", 1},
        {"FileFormat", 4},        {"IntervalHour", 0},      {"IntervalMin", 0},
        {"IntervalSec", 59},      {"Sensitivity", 2},       {"Direction", 0},
        {"ColorMode", 0},         {"Tone", 99999},          {"ContrastOffset", 0},
    };
    for (const Case& c : cases) {
        const IntSettingDesc* d = doc->UserSection().findInt(c.key);
        ASSERT_NE(d, nullptr) << c.key;
        EXPECT_EQ(d->raw(), c.expected) << c.key;
    }
}

TEST_F(DocTest, CameraSectionOverridesUserEnhancement) {
    writeFile("Lumo1c.ini",
              "[USER]\nContrastOffset=5\nSharpnessOffset=6\nLevelOffset=7\n"
              "[CAMERA]\nContrastLevelStd=9\n");
    // A CAMERA section replaces all three USER enhancement values. The key it holds wins, and the
    // two it lacks take 4 and 0 instead of the USER values 6 and 7.
    auto doc = start();
    EXPECT_EQ(doc->m_ContrastOffset, 9u);
    EXPECT_EQ(doc->m_SharpnessOffset, 4u);
    EXPECT_EQ(doc->m_LevelOffset, 0u);
}

TEST_F(DocTest, RectanglesNeedFourNumbers) {
    writeFile("Lumo1c.ini", "[SYSTEM]\nWhiteBalanceRect=1,2,3\nBlackBalanceRect= 5,6,7,8 \n");
    // Three numbers are rejected, and the white balance area falls back to 135,103,185,153, a 50
    // by 50 square. Spaces around four numbers do not stop them from being read.
    auto doc = start();
    EXPECT_EQ(rectText(doc->m_WhiteBalanceRect), "135,103,185,153");
    EXPECT_EQ(rectText(doc->m_BlackBalanceRect), "5,6,7,8");
}

TEST_F(DocTest, SavedAeRectangleReplacesThePreset) {
    writeFile("Lumo1c.ini",
              "[USER]\nAeAreaDisplaySize=0\nAeAreaLeft=10\nAeAreaTop=20\nAeAreaRight=110\n"
              "AeAreaBottom=220\n");
    // Display size 0 uses the saved corners. Size 2 with no saved corners gives a 456 by 340 area
    // centred on 343,256.
    EXPECT_EQ(rectText(start()->AeRect()), "10,20,110,220");
    writeFile("Lumo1c.ini", "[USER]\nAeAreaDisplaySize=2\n");
    EXPECT_EQ(rectText(start()->AeRect()), "115,86,571,426");
}

TEST_F(DocTest, SettingFileChangesUserOnly) {
    auto doc = start();
    doc->m_FileFormat = 2;
    doc->m_GainLevel = 1;
    writeFile("a.kro", "[USER]\nAutoSave=1\nFineMode=9\n[SYSTEM]\nGainLevel=2\n");
    host_.live = true;
    host_.events.clear();
    // With live view running, the load stops and restarts it between disabling and enabling the
    // host, as the recorded events show.
    doc->LoadSettingFile(path("a.kro"));
    EXPECT_EQ(doc->m_AutoSave, 1u);
    EXPECT_EQ(doc->m_FineMode, 0u);    // checked after the load
    EXPECT_EQ(doc->m_FileFormat, 4u);  // absent keys take their defaults
    EXPECT_EQ(doc->m_GainLevel, 1);    // SYSTEM is not read from a setting file
    EXPECT_EQ(doc->SettingFilePath(), path("a.kro"));
    EXPECT_EQ(host_.hints.back(), kHintSettingsLoaded);
    EXPECT_EQ(host_.events, (std::vector<std::string>{"disable", "stop", "start", "enable"}));
    EXPECT_NE(doc->Caption().find("      /a.kro"), std::string::npos);

    // A setting file moving the live pane is undone and the pane swap is run instead.
    writeFile("b.kro", "[USER]\nLiveWindowLeft=1\n");
    host_.events.clear();
    doc->LoadSettingFile(path("b.kro"));
    EXPECT_EQ(doc->m_LiveWindowLeft, 0u);
    EXPECT_NE(std::find(host_.events.begin(), host_.events.end(), "swap"), host_.events.end());

    doc->m_SavePrefix = "Pre_";
    // Saving writes only USER and does not change the remembered setting file, which stays b.kro.
    ASSERT_TRUE(doc->SaveSettingFile(path("c.kro")));
    const std::string saved = readFile("c.kro");
    EXPECT_NE(saved.find("[USER]\r\nSaveFolder="), std::string::npos);
    EXPECT_NE(saved.find("SavePrefix=Pre_\r\n"), std::string::npos);
    EXPECT_EQ(saved.find("[SYSTEM]"), std::string::npos);
    EXPECT_EQ(doc->SettingFilePath(), path("b.kro"));
}

TEST_F(DocTest, CommandLineChoosesTheFilesRead) {
    writeFile("Lumo1c.ini", "[USER]\nAutoSave=1\n[SYSTEM]\nGainLevel=2\n");
    writeFile("other.ini", "[USER]\nFileFormat=3\n");
    writeFile("set.kro", "[USER]\nFileFormat=1\n");
    {
        // /c names a setting file without its extension and .kro is added. USER comes from that
        // file while SYSTEM still comes from the INI.
        auto doc = start({"/c", "set"});
        EXPECT_EQ(doc->m_FileFormat, 1u);
        EXPECT_EQ(doc->m_AutoSave, 0u);  // USER comes from the setting file alone
        EXPECT_EQ(doc->m_GainLevel, 2);
        EXPECT_EQ(doc->SettingFilePath(), path("set.kro"));
        doc->WriteSettingsAtClose();
        IniFile ini;
        ini.load(iniPath());
        EXPECT_EQ(ini.getInt("USER", "FileFormat", 0), 1u);  // the USER read goes to the INI
    }
    {
        // /i names another INI without its extension. The companion .tdt path and the close target
        // follow that name.
        auto doc = start({"/i", "other"});
        EXPECT_EQ(doc->m_FileFormat, 3u);
        EXPECT_EQ(doc->IniPath(), path("other.ini"));
        EXPECT_EQ(doc->TdtPath(), path("other.tdt"));
        EXPECT_EQ(doc->Paths().closeTarget, path("other.ini"));
    }
    {
        // /r ignores the files, so every value is its default, and the default INI path is both
        // read target and close target.
        auto doc = start({"/i", "other", "/r"});
        EXPECT_EQ(doc->m_FileFormat, 4u);
        EXPECT_EQ(doc->m_GainLevel, 0);
        EXPECT_EQ(doc->IniPath(), iniPath());
        EXPECT_EQ(doc->Paths().closeTarget, iniPath());
    }
    IniFile ini;
    ini.load(iniPath());
    EXPECT_EQ(ini.getInt("SYSTEM", "GainLevel", 9), 0u);  // the /r run wrote its defaults
}

TEST_F(DocTest, DamagedFilesLoadWithDefaults) {
    std::string binary;
    // The bytes follow an arithmetic pattern, giving non-text content without a stored table.
    for (int i = 0; i < 4096; ++i) {
        binary.push_back(static_cast<char>((i * 131) & 0xff));
    }
    // The cases are raw binary, an embedded NUL, a section header without ']', a key without '=',
    // a 100000-digit number, overlong scale and font texts, scale records with bad fields, and
    // lines of bare separators with empty section names.
    const std::string cases[] = {
        binary,
        std::string("[USER]\0AutoSave=1\n", 18),
        "[USER",
        "[USER]\nAutoSave",
        "[USER]\nFineMode=" + std::string(100000, '9') + "\n",
        "[SYSTEM]\nScale0=" + std::string(5000, 'x') + "\nAnnText=FONT=" + std::string(300, 'f'),
        "[SYSTEM]\nScale1=,1,2\nScale2=a,1,2,inf,2,640,512,0,ff00,0,0,3,1,1,1,1,2,1,1,2,0\n",
        "\n\n\r\r\r=====\n[]\n[ ]\n=\n",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 40));
        writeFile("Lumo1c.ini", bytes);
        auto doc = start();
        // Whatever the input, the document must start with in-range values and with texts within
        // their limits.
        EXPECT_LE(doc->m_FineMode, 1u);
        EXPECT_EQ(doc->m_FileFormat, 4u);
        EXPECT_LE(doc->m_AnnTextFont.face.size(), FontRecord::kFaceMax);
        for (int i = 0; i < kScaleCount; ++i) {
            EXPECT_LE(doc->Scale(i).name.size(), ScaleRecord::kNameMax);
        }
    }
}

TEST_F(DocTest, BadScaleTextIsReportedAndKeepsBuiltInValues) {
    writeFile("Lumo1c.ini",
              "[SYSTEM]\nScale1=broken\n"
              "Scale4=,0,10,0.0,2,640,512,0,ff00,0,0,3,1.0,1.0,1,1.0,2,1,1.0,2,0\n"
              "Scale5=Long,1,20,2.5,1,100,200,5,ff,1,ffffff,1,10.0,1.5,300,2.0,1,10,3.0,2,99\n");
    auto doc = start();
    // Only Scale1 fails. Scale4 with an empty name and Scale5 with every field changed are
    // accepted, and one message reports the failure.
    EXPECT_EQ(doc->ScaleErrors(), std::vector<int>{1});
    EXPECT_EQ(host_.messages, std::vector<std::string>{"LUMO-1 Error: ERROR in ScaleSetting"});
    // A failed record keeps the built-in value for its index.
    EXPECT_EQ(doc->Scale(1), defaultScaleRecord(1));
    EXPECT_EQ(doc->Scale(4).name, "");
    EXPECT_EQ(doc->Scale(5).barPixels, 99);
    EXPECT_DOUBLE_EQ(doc->Scale(5).objectiveMagnification, 10.0);
    ScaleRecord named = doc->Scale(5);
    named.name = "a,b";
    // A name holding a comma is refused, since the records are comma separated. Index 8 is refused
    // as well.
    EXPECT_FALSE(doc->SetScale(5, named));
    named.name = "ab";
    EXPECT_TRUE(doc->SetScale(5, named));
    EXPECT_FALSE(doc->SetScale(8, named));
}

// A measured white balance is kept in the INI and put back into the camera at the next start
// (the camera itself forgets it when it is powered down); a damaged entry is forgotten.
TEST_F(DocTest, AMeasuredWhiteBalanceOutlivesARestart) {
    // The camera's gains are read in reverse index order so they line up with the order the
    // document reports.
    const auto cameraGains = [] {
        const sim::Status s = sim::status();
        return std::array<double, 3>{s.whiteGain[2], s.whiteGain[1], s.whiteGain[0]};
    };
    sim::reset();
    std::array<double, 3> measured{};
    {
        auto doc = start();
        std::array<double, 3> none{};
        EXPECT_FALSE(doc->MeasuredWhiteBalance(none));
        // The measurement needs the camera powered, so power goes on first.
        ASSERT_EQ(doc->Camera().SetCameraPower(1, 0), 1u);
        RectL area = doc->WhiteBalanceRect();
        ASSERT_EQ(doc->MeasureWhiteBalance(area), 1);
        doc->KeepMeasuredWhiteBalance();
        ASSERT_TRUE(doc->MeasuredWhiteBalance(measured));
        EXPECT_NE(measured, (std::array<double, 3>{1.0, 1.0, 1.0}));  // the slide is warm
        ASSERT_TRUE(doc->WriteSettingsAtClose());
    }
    EXPECT_NE(readFile("Lumo1c.ini").find("WhiteBalanceGains="), std::string::npos);

    sim::reset();
    // Starting again after the simulated camera reset must push the saved gains back into the
    // camera.
    start();
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(cameraGains()[c], measured[c], 1e-6) << c;
    }

    // Entries with too few or too many values, an out-of-range or NaN gain, or the wrong separator
    // are each rejected, and the camera keeps unity gains.
    for (const char* damaged : {"1.2,1.0", "9,1,1", "1,1,1,1", "nan,1,1", "1.1;1.0;0.9"}) {
        IniFile ini;
        ASSERT_TRUE(ini.load(iniPath()));
        ini.writeString("SYSTEM", "WhiteBalanceGains", damaged);
        ASSERT_TRUE(ini.save(iniPath()));
        sim::reset();
        auto doc = start();
        std::array<double, 3> kept{};
        EXPECT_FALSE(doc->MeasuredWhiteBalance(kept)) << damaged;
        EXPECT_EQ(cameraGains(), (std::array<double, 3>{1.0, 1.0, 1.0})) << damaged;
    }
}

}  // namespace
}  // namespace lumo
