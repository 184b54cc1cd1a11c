/*
 * Checks how CameraChoice::parse reads camera spellings: "sim" and "aravis" pick a kind, and
 * "aravis:" followed by text keeps that text as the device id. Anything else, including the empty
 * text and "aravisx", is refused; each case parses into a fresh CameraChoice, and a refused one
 * must leave the Simulated kind with an empty device id. chooseCamera must also refuse an unknown
 * name given on the command line.
 */
#include "senslink/camera_choice.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(CameraChoice, Spellings) {
    struct Case {
        const char* text;
        bool accepted;
        CameraChoice::Kind kind;
        const char* device;
    };
    const Case cases[] = {
        {"sim", true, CameraChoice::Kind::Simulated, ""},
        {"aravis", true, CameraChoice::Kind::Aravis, ""},
        {"aravis:Fake_1", true, CameraChoice::Kind::Aravis, "Fake_1"},
        {"aravis:192.168.0.7", true, CameraChoice::Kind::Aravis, "192.168.0.7"},
        {"aravisx", false, CameraChoice::Kind::Simulated, ""},
        {"", false, CameraChoice::Kind::Simulated, ""},
        {"usb", false, CameraChoice::Kind::Simulated, ""},
    };
    for (const Case& c : cases) {
        CameraChoice choice;
        EXPECT_EQ(CameraChoice::parse(c.text, choice), c.accepted) << c.text;
        EXPECT_EQ(choice.kind, c.kind) << c.text;
        EXPECT_EQ(choice.deviceId, c.device) << c.text;
    }
    EXPECT_FALSE(chooseCamera("nothing", CameraChoiceSource::CommandLine));
}

}  // namespace
}  // namespace lumo
