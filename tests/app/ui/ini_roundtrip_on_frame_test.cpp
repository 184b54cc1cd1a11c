// The settings path end to end: a program started on an INI and closed without a change writes
// the INI back byte for byte.

#include <QTest>

#include "app/ui/frame_fixture.h"

namespace lumo {
namespace {

class IniRoundTripOnFrameTest : public FrameFixture {
protected:
    // Starts the program on the INI as it is, waits for live view and closes it.
    std::string runUntouched() {
        CMainFrame& frame = start();
        EXPECT_TRUE(waitForLiveFrames(frame, 2));
        frame.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.isVisible(); }, 10000));
        frame_.reset();
        doc_.reset();
        return readFile("Lumo1c.ini");
    }
};

// The first close adds every key the hand-written INI lacked (in the registry's order, with
// CRLF line ends; the lines already there keep theirs), and the enhancement offsets follow the
// CAMERA section: those are the normalisations. From then on nothing changes, and lines of other
// programs, comments and blank lines stay where they were.
TEST_F(IniRoundTripOnFrameTest, AnUntouchedRunWritesTheIniBackUnchanged) {
    writeProgramIni(
        "ShadingOption=1\nShadingLevel=30\nRGBOption=1\nRGBRed=12\nAutoSave=1\n"
        "ResizeSave=1\nResizeSaveSize=2\nAutoEnhance=1\nColorMode=1\n"
        "IntervalSec=9\nTotalShots=4\n");
    const std::string normalised = runUntouched();
    ASSERT_NE(normalised.find("ResizeSaveSize=2"), std::string::npos);

    const std::string edited =
        "; kept by hand\r\n\r\n" + normalised + "\r\n[OtherProgram]\r\nWindow=1,2,3,4\r\n";
    writeFile("Lumo1c.ini", edited);
    EXPECT_EQ(runUntouched(), edited);
}

// Where the window was left is kept; a place off the work area (a screen that has gone) is not
// taken.
TEST_F(IniRoundTripOnFrameTest, TheWindowComesBackWhereItWasLeft) {
    writeProgramIni();
    const QRect work(0, 0, 1920, 1080);
    {
        CMainFrame& frame = start({}, work);
        frame.move(200, 90);
        frame.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.isVisible(); }, 10000));
        frame_.reset();
        doc_.reset();
    }
    EXPECT_EQ(start({}, work).pos(), QPoint(200, 90));
    frame_.reset();
    doc_.reset();
    EXPECT_NE(start({}, QRect(0, 0, 150, 80)).pos(), QPoint(200, 90));
}

}  // namespace
}  // namespace lumo
