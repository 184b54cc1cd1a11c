#pragma once

// File names generated from the template folder + prefix + body with date, time, number,
// setting-file and resolution tokens. A '\' in the template separates folders like '/'.

#include <optional>
#include <string>
#include <string_view>

#include "imaging/image_file_type.h"
#include "output/local_time.h"

namespace lumo {

class CKroCreateFileName {
public:
    explicit CKroCreateFileName(LocalTimeSource clock = currentLocalTime);

    // Replaces, in this order and every occurrence: $YYYY $YY $MMM $MM $DD $HH $hh $mm $ss $SS
    // $W $p (each value cut to four characters, all from one reading of the clock), $### $## $#
    // (only when number >= 0) and $KRO. $C is left alone.
    void expand(std::string& text, int number, std::string_view kroName) const;
    // The same at a given time.
    static void expandAt(std::string& text, int number, std::string_view kroName,
                         const std::tm& time);

    std::tm now() const { return clock_(); }

private:
    LocalTimeSource clock_;
};

// What a FileFormat setting (0-6) selects.
struct FileFormatChoice {
    const char* extension;           // ".jpg", ".bmp", ".tif", ".jp2", ".ome.tif"
    int saveFormat;                  // save_format::kJpeg, kBmp, kTiff, kJp2 or kOmeTiff
    std::optional<int> saveQuality;  // 2, 10, 35 for the three JPEG choices
};
FileFormatChoice fileFormatChoice(int fileFormat);

// "F<9 - finePhotoMode>" in Fine mode, "Q<13 - quickPhotoMode>" in Quick mode.
std::string resolutionCode(bool fineMode, int finePhotoMode, int quickPhotoMode);

// The template settings and what the tokens need.
struct FileNameSettings {
    std::string saveFolder;
    std::string savePrefix;
    std::string saveBody;
    int fileFormat = 0;
    bool fineMode = true;
    int finePhotoMode = 0;
    int quickPhotoMode = 10;
    std::string settingFilePath;  // the setting file loaded last, "" for none
};

// Folder + prefix + body, a separator put between folder and prefix when the folder has none,
// every '\' turned into '/'.
std::string joinTemplate(std::string_view folder, std::string_view prefix, std::string_view body);

// Base name of the setting file loaded last ("" when none), the text of $KRO.
std::string kroName(std::string_view settingFilePath);

struct GeneratedName {
    std::string path;      // full path with extension ("" on failure)
    std::string baseName;  // the path without its extension
    int saveFormat = save_format::kJpeg;
    std::optional<int> saveQuality;
};

enum class ExistingFiles {
    Allowed,  // the name may be an existing file (the interactive save asks first)
    Avoided,  // automatic saves: a free name is found, never an existing file
};

// The next name: numbered templates continue after the highest number found (counting down
// from 1000 by file-name prefix); past 1000 and past every taken name the number keeps
// growing. With ExistingFiles::Avoided a template without a number that names an existing file
// gets "_2", "_3"... appended. Empty path when no free name is found.
GeneratedName createNextName(const FileNameSettings& settings, const CKroCreateFileName& names,
                             ExistingFiles existing = ExistingFiles::Allowed);

// Time-lapse names: <lastBaseName>!yymmddhhmmss<ext>, $C replaced. With ExistingFiles::Avoided a
// second shot in the same second gets "_2", "_3"...
GeneratedName createTimeStampedName(std::string_view lastBaseName, const FileNameSettings& settings,
                                    const CKroCreateFileName& names,
                                    ExistingFiles existing = ExistingFiles::Avoided);

// The image folder (folder part of the template expanded without a number, with its trailing
// '/') and the thumbnail folder (image folder + "s/").
struct DerivedFolders {
    std::string imageFolder;
    std::string thumbnailFolder;
};
DerivedFolders deriveFolders(const FileNameSettings& settings, const CKroCreateFileName& names);

// The example file name shown for a file-name template: the folder gets a trailing separator,
// the example is expanded with number 1 and "KRO". Empty when the example's thumbnail name
// would reach 256 characters ("Filename is too long").
struct ExampleLine {
    std::string folder;   // the folder text with its trailing separator
    std::string example;  // shown after "Ex:"
};
std::optional<ExampleLine> exampleLine(std::string_view folder, std::string_view prefix,
                                       std::string_view body, int fileFormat,
                                       const CKroCreateFileName& names);
// While typing, a template is taken over only while the three texts total at most 200 characters.
bool templateLengthAcceptable(std::string_view folder, std::string_view prefix,
                              std::string_view body);

}  // namespace lumo
