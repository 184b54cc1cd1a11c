/*
 * Checks that number text is read and written with '.' as the decimal point whatever LC_NUMERIC
 * says. It switches to a comma-decimal locale when one is installed, scans a real, formats with
 * six decimals and round-trips a scale record. The locale goes back to "C" before a possible skip
 * so later tests are not affected.
 */
#include "document/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "document/setting_codecs.h"

namespace lumo {
namespace {

TEST(NumberText, IndependentOfTheUserLocale) {
    const char* const names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"};
    const char* chosen = nullptr;
    for (const char* name : names) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    double value = 0;
    TextScanner s("6.25e-5,1.5");
    EXPECT_TRUE(s.scanReal(value));
    EXPECT_DOUBLE_EQ(value, 6.25e-5);
    EXPECT_EQ(formatFixed6(1.5), "1.500000");
    // -0.0000005 rounds to zero at six decimals but keeps its minus sign.
    EXPECT_EQ(formatFixed6(-0.0000005), "-0.000000");
    ScaleRecord scale = defaultScaleRecord(0);
    scale.barLength = 2.5;
    const std::string text = formatScaleRecord(scale);
    EXPECT_NE(text.find(",2.500000,"), std::string::npos) << text;
    ScaleRecord back;
    ASSERT_TRUE(parseScaleRecord(text, back));
    EXPECT_EQ(back, scale);
    std::setlocale(LC_NUMERIC, "C");
    if (chosen == nullptr) {
        GTEST_SKIP() << "no comma-decimal locale installed; checked in the C locale only";
    }
}

}  // namespace
}  // namespace lumo
