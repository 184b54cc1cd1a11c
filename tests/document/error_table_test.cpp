/*
 * Checks errorMessage against code and sub-code pairs. A valid pair returns its text and sets the
 * valid flag; an unknown pair clears the flag and returns an empty view. The cases include
 * sub-code ranges that share one message (110:5 and 110:9), messages with embedded line breaks,
 * and zero and negative codes.
 */
#include "document/error_table.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(ErrorTable, ValidPairsAndMessages) {
    struct Case {
        int code, sub;
        const char* message;  // nullptr: invalid
    } cases[] = {
        {1, 1, "Insufficient memory space"},
        {1, 2, nullptr},
        {2, 4, "Setup file storing unsuccessful"},
        {110, 5, "Misfired"},
        {110, 9, "Misfired"},
        {110, 7, "Camera initializing incomplete"},
        {110, 10, "Dazzling image\nAdjust illumination and retry"},
        {110, 20, "Camera power is now OFF.\n"},
        {110, 24, nullptr},
        {241, 1, "Window initializing incomplete"},
        {241, 27, "Image processing unsuccessful"},
        {244, 1, "Window initializing incomplete"},
        {244, 2, nullptr},
        {420, 7, nullptr},
        {432, 1, "Window initializing incomplete"},
        {801, 2, "Drive information unavailable"},
        {802, 2, nullptr},
        {0, 0, nullptr},
        {-1, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + ":" + std::to_string(c.sub));
        // valid starts true, so an invalid pair shows up only if errorMessage really clears it.
        bool valid = true;
        const std::string_view m = errorMessage(c.code, c.sub, &valid);
        EXPECT_EQ(valid, c.message != nullptr);
        EXPECT_EQ(std::string(m), c.message ? c.message : "");
    }
}

}  // namespace
}  // namespace lumo
