/*
 * errorDetail turns an error code, a sub-code and the files involved into one sentence that names
 * the file, says what went wrong and says what to do. The table checks open errors (120) against
 * the first file and save errors (420) against the second. It also checks that the result is empty
 * when the code concerns no file or its file is not given.
 */
#include "output/error_detail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lumo {
namespace {

TEST(ErrorDetailTest, NamesTheFileTheReasonAndWhatToDo) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "error_detail";
    // Clearing the folder first keeps files from an earlier run out of the cases.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The file named plain makes underFile's parent a file rather than a folder, which is the
    // situation case 420:3 describes.
    std::ofstream(dir / "plain") << "x";
    const std::string missing = (dir / "missing.jpg").string();
    const std::string underFile = (dir / "plain" / "a.jpg").string();
    struct Case {
        int code, subCode;
        ErrorFiles files;
        std::string expected;
    };
    const Case cases[] = {
        {120,
         1,
         {missing, ""},
         missing + ": the file does not exist. Check the file, or open "
                   "another one."},
        {120,
         4,
         {missing, ""},
         missing + ": the picture data is damaged or the file ends early "
                   "(truncated?). Check the file, or open another one."},
        {120,
         3,
         {missing, ""},
         missing + ": it is not a JPEG, BMP, TIFF or JPEG 2000 picture. "
                   "Check the file, or open another one."},
        {420,
         3,
         {"", underFile},
         underFile + ": " + (dir / "plain").string() +
             " is a file, not a folder. Choose another folder in Save "
             "As or the settings."},
        {420,
         4,
         {"", underFile},
         underFile + ": the disk is full. Free some space, or choose "
                     "another folder in Save As or the settings."},
        {420,
         6,
         {"", underFile},
         underFile + ": the picture could not be written in this "
                     "format. Save it in another format."},
        {310, 1, {missing, underFile}, ""},  // concerns no file
        {120, 1, {"", underFile}, ""},       // no file named
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorDetail(c.code, c.subCode, c.files), c.expected)
            << c.code << ":" << c.subCode;
    }
}

}  // namespace
}  // namespace lumo
