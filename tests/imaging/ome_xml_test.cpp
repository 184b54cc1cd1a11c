/*
 * Tests that omeXml writes OmeMetadata which parseOmeXml reads back equal, and that newOmeUuid
 * gives distinct random version-4 UUID URNs. The parser returns no value for a non-uint8 pixel
 * type, a bad size, a non-OME root, truncated text, more than kMaxOmeChannels channels or text
 * past kMaxOmeXmlBytes. An unknown unit drops only the value it belongs to.
 */
#include "imaging/ome_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace lumo {
namespace {

OmeMetadata threeChannels() {
    OmeMetadata m;
    m.sizeX = 6;
    m.sizeY = 4;
    // The names hold &, quotes and <, so equality after the round trip needs the writer to escape
    // them and the parser to unescape them. The third channel keeps a default colour.
    m.channels = {{"DAPI & co", Rgb{0, 0, 255}}, {"\"FITC\"", Rgb{0, 255, 0}}, {"<T>", {}}};
    m.physicalSize = 2.5;
    m.physicalUnit = "nm";
    m.acquisitionDate = "2026-03-05T14:07:01";
    m.exposureSeconds = 0.5;
    m.uuid = newOmeUuid();
    m.name = "a.ome.tif";
    return m;
}

TEST(OmeXmlTest, WhatIsWrittenIsReadBack) {
    OmeMetadata rgb;
    rgb.sizeX = 64;
    rgb.sizeY = 48;
    rgb.rgb = true;
    rgb.channels = {{"RGB", Rgb{255, 255, 255}}};
    for (const OmeMetadata& m : {threeChannels(), rgb}) {
        const std::optional<OmeMetadata> read = parseOmeXml(omeXml(m));
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, m);
    }
    const std::string uuid = newOmeUuid();
    // 9 prefix characters plus the 36-character UUID make 45. Index 23 is UUID position 14, the
    // version digit, and index 28 is position 19, whose variant digit must be 8, 9, a or b.
    ASSERT_EQ(uuid.size(), 45u);
    EXPECT_EQ(uuid.substr(0, 9), "urn:uuid:");
    EXPECT_EQ(uuid[23], '4');  // version 4
    EXPECT_NE(std::string("89ab").find(uuid[28]), std::string::npos);
    EXPECT_NE(uuid, newOmeUuid());
}

TEST(OmeXmlTest, OnlyEightBitPicturesOfSaneSizeAreRead) {
    const std::string good = omeXml(threeChannels());
    // The loop runs while c <= kMaxOmeChannels, giving one channel more than allowed.
    std::string manyChannels = "<OME><Image><Pixels Type=\"uint8\" SizeX=\"1\" SizeY=\"1\">";
    for (std::size_t c = 0; c <= kMaxOmeChannels; ++c) {
        manyChannels += "<Channel/>";
    }
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        // Replaces the first occurrence in the written text to make each damaged variant.
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"written", good, true},
        {"16-bit", replaced("Type=\"uint8\"", "Type=\"uint16\""), false},
        {"no width", replaced("SizeX=\"6\"", "SizeX=\"-6\""), false},
        {"width not a number", replaced("SizeX=\"6\"", "SizeX=\"6x\""), false},
        {"not OME", replaced("<OME ", "<EMO "), false},
        {"cut before the pixels", good.substr(0, good.find("<Pixels") + 20), false},
        {"too many channels", manyChannels, false},
        {"too long", good + std::string(kMaxOmeXmlBytes, ' '), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseOmeXml(c.text).has_value(), c.read) << c.what;
    }
    // A unit that is no length leaves the size out, an unknown time unit the exposure.
    const auto odd = parseOmeXml(replaced("PhysicalSizeXUnit=\"nm\"", "PhysicalSizeXUnit=\"pc\""));
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->physicalSize);
    const auto days = parseOmeXml(replaced("ExposureTimeUnit=\"s\"", "ExposureTimeUnit=\"d\""));
    ASSERT_TRUE(days);
    EXPECT_FALSE(days->exposureSeconds);
}

}  // namespace
}  // namespace lumo
