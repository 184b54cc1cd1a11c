/*
 * Builds save-file names from a folder, prefix and body template whose $ tokens stand for the
 * time, a number, the setting file's name and a resolution code. It then picks a number or a "_n"
 * suffix that no file in the folder uses yet. createNextName and createTimeStampedName share
 * withFormat for the save format, expandAt for the tokens and a FolderListing. The listing reads
 * each folder once per call, so repeated probes use the cached names. deriveFolders, exampleLine
 * and templateLengthAcceptable derive the folders, a sample line and a length check from the same
 * template.
 */
#include "output/create_file_name.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "base/file_path.h"

namespace lumo {
namespace {

void replaceAll(std::string& text, std::string_view token, std::string_view value) {
    std::size_t at = 0;
    while ((at = text.find(token, at)) != std::string::npos) {
        text.replace(at, token.size(), value);
        // The search resumes after the inserted value, so a value containing the token cannot
        // loop.
        at += value.size();  // the inserted value is never expanded again
    }
}

std::string timePart(const char* format, const std::tm& time) {
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &time);
    // At most four characters are kept, so a longer month or weekday name is cut; a failed
    // strftime returns 0 and gives an empty part.
    return std::string(buffer, std::min<std::size_t>(n, 4));
}

std::string numberText(const char* format, int number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, number);
    return buffer;
}

void expandNumber(std::string& text, int number) {
    // A negative number leaves the $# tokens in the text, for createNextName to expand while it
    // searches.
    if (number < 0) {
        return;
    }
    // Longest token first, so "$###" is not read as "$#" plus "##": 7 gives 007, 07 and 7.
    replaceAll(text, "$###", numberText("%03d", number));
    replaceAll(text, "$##", numberText("%02d", number));
    replaceAll(text, "$#", numberText("%01d", number));
}

// Names in a folder, listed once per name search.
class FolderListing {
public:
    // True when some entry of the candidate's folder starts with the candidate's file name.
    bool anyStartsWith(const std::string& candidate) {
        const std::string folder(folderOf(candidate));
        const std::string_view name = fileNameOf(candidate);
        const std::vector<std::string>& entries = list(folder);
        for (const std::string& entry : entries) {
            // A prefix match, so a numbered name counts as taken when any file begins with it,
            // whatever its extension or further characters.
            if (entry.starts_with(name)) {
                return true;
            }
        }
        return false;
    }

    bool exists(const std::string& path) {
        const std::string folder(folderOf(path));
        const std::string_view name = fileNameOf(path);
        for (const std::string& entry : list(folder)) {
            if (entry == name) {
                return true;
            }
        }
        return false;
    }

private:
    const std::vector<std::string>& list(const std::string& folder) {
        // The entry is added before reading, so a folder that cannot be read stays cached as empty
        // for the rest of the search.
        auto [it, inserted] = cache_.try_emplace(folder);
        if (inserted) {
            std::error_code ec;
            // An empty folder means the current directory; a read error ends the listing with what
            // was read so far.
            for (std::filesystem::directory_iterator d(folder.empty() ? "." : folder, ec), end;
                 !ec && d != end; d.increment(ec)) {
                it->second.push_back(d->path().filename().string());
            }
        }
        return it->second;
    }

    std::map<std::string, std::vector<std::string>> cache_;
};

// The downward scan for the highest used number starts here.
constexpr int kHighestSearched = 1000;
// Caps the "_n" suffixes at 99999; ten times this caps the numbers.
constexpr int kMaxSuffix = 100000;

GeneratedName withFormat(const FileNameSettings& settings) {
    const FileFormatChoice choice = fileFormatChoice(settings.fileFormat);
    GeneratedName name;
    name.saveFormat = choice.saveFormat;
    name.saveQuality = choice.saveQuality;
    return name;
}

// Appends "_2", "_3"... to the base until no file has the resulting name.
bool makeFree(std::string& base, const std::string& extension, FolderListing& listing) {
    // A free name is kept unchanged; otherwise "_2" to "_99999" are tried, and false means all of
    // them were taken.
    if (!listing.exists(base + extension)) {
        return true;
    }
    for (int suffix = 2; suffix < kMaxSuffix; ++suffix) {
        const std::string candidate = base + "_" + std::to_string(suffix);
        if (!listing.exists(candidate + extension)) {
            base = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace

CKroCreateFileName::CKroCreateFileName(LocalTimeSource clock) : clock_(std::move(clock)) {
    if (!clock_) {
        // An empty clock falls back to the local time.
        clock_ = currentLocalTime;
    }
}

void CKroCreateFileName::expand(std::string& text, int number, std::string_view kro) const {
    expandAt(text, number, kro, clock_());
}

void CKroCreateFileName::expandAt(std::string& text, int number, std::string_view kro,
                                  const std::tm& time) {
    // Longer tokens come before their prefixes ($YYYY before $YY, $MMM before $MM), or "$YYYY"
    // would be eaten as "$YY" followed by "YY"; $mm is minutes, $MM the month, and $ss and $SS
    // both give seconds.
    static constexpr std::pair<const char*, const char*> kTimeTokens[] = {
        {"$YYYY", "%Y"}, {"$YY", "%y"}, {"$MMM", "%b"}, {"$MM", "%m"}, {"$DD", "%d"}, {"$HH", "%H"},
        {"$hh", "%I"},   {"$mm", "%M"}, {"$ss", "%S"},  {"$SS", "%S"}, {"$W", "%a"},  {"$p", "%p"},
    };
    for (const auto& [token, format] : kTimeTokens) {
        if (text.find(token) != std::string::npos) {
            replaceAll(text, token, timePart(format, time));
        }
    }
    expandNumber(text, number);
    // The setting name goes in last, so $ sequences inside it are never expanded.
    replaceAll(text, "$KRO", kro);
}

FileFormatChoice fileFormatChoice(int fileFormat) {
    // Codes 0 to 2 are JPEG with qualities 2, 10 and 35; an unknown code is JPEG with no quality
    // set.
    switch (fileFormat) {
        case 0:
            return {".jpg", save_format::kJpeg, 2};
        case 1:
            return {".jpg", save_format::kJpeg, 10};
        case 2:
            return {".jpg", save_format::kJpeg, 35};
        case 3:
            return {".bmp", save_format::kBmp, std::nullopt};
        case 4:
            return {".tif", save_format::kTiff, std::nullopt};
        case 5:
            return {".jp2", save_format::kJp2, std::nullopt};
        case 6:
            return {".ome.tif", save_format::kOmeTiff, std::nullopt};
        default:
            return {".jpg", save_format::kJpeg, std::nullopt};
    }
}

std::string resolutionCode(bool fineMode, int finePhotoMode, int quickPhotoMode) {
    std::string code(1, fineMode ? 'F' : 'Q');
    // Fine with mode 2 gives "F7"; Quick with mode 3 gives "Q10".
    code += std::to_string(fineMode ? 9 - finePhotoMode : 13 - quickPhotoMode);
    return code;
}

std::string joinTemplate(std::string_view folder, std::string_view prefix, std::string_view body) {
    std::string text(folder);
    // A separator is added only after a non-empty folder without one; every backslash, also in the
    // prefix and body, then becomes a slash.
    if (!text.empty() && text.back() != '\\' && text.back() != '/') {
        text += '/';
    }
    text += prefix;
    text += body;
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    return text;
}

std::string kroName(std::string_view settingFilePath) {
    std::string path(settingFilePath);
    // Backslashes become slashes before baseNameOf reads the path.
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return std::string(baseNameOf(path));
}

GeneratedName createNextName(const FileNameSettings& settings, const CKroCreateFileName& names,
                             ExistingFiles existing) {
    GeneratedName result = withFormat(settings);
    const std::string extension = fileFormatChoice(settings.fileFormat).extension;
    const std::tm time = names.now();
    std::string text = joinTemplate(settings.saveFolder, settings.savePrefix, settings.saveBody);
    // The number is -1 so the $# tokens survive for the search; $C follows.
    CKroCreateFileName::expandAt(text, -1, kroName(settings.settingFilePath), time);
    replaceAll(text, "$C",
               resolutionCode(settings.fineMode, settings.finePhotoMode, settings.quickPhotoMode));

    FolderListing listing;
    std::string base;
    if (text.find("$#") != std::string::npos) {
        auto numbered = [&text](int n) {
            std::string copy = text;
            expandNumber(copy, n);
            return copy;
        };
        int next = 1;
        // Finds the highest number from 1000 down that some file begins with; next is one past it,
        // or 1 when none is found.
        for (int n = kHighestSearched; n >= 1; --n) {
            if (listing.anyStartsWith(numbered(n))) {
                next = n + 1;
                break;
            }
        }
        // Never onto a name already taken: past 1000, or when lower numbers were filled in.
        while (next < kMaxSuffix * 10 && listing.anyStartsWith(numbered(next))) {
            ++next;
        }
        base = numbered(next);
        // The candidate is still taken only when the cap stopped the loop; the result then has the
        // format but no name or path.
        if (listing.anyStartsWith(base)) {
            return result;
        }
    } else {
        base = text;
        // Without $# the name is kept as it is, or, when existing files are avoided, made free
        // with a suffix; failing that, no name or path is given.
        if (existing == ExistingFiles::Avoided && !makeFree(base, extension, listing)) {
            return result;
        }
    }
    result.baseName = base;
    result.path = base + extension;
    return result;
}

GeneratedName createTimeStampedName(std::string_view lastBaseName, const FileNameSettings& settings,
                                    const CKroCreateFileName& names, ExistingFiles existing) {
    GeneratedName result = withFormat(settings);
    const std::string extension = fileFormatChoice(settings.fileFormat).extension;
    // The "!" and time tokens are added after the last name, and any tokens in that name are
    // expanded too.
    std::string base = std::string(lastBaseName) + "!$YY$MM$DD$HH$mm$ss";
    names.expand(base, 0, kroName(settings.settingFilePath));
    replaceAll(base, "$C",
               resolutionCode(settings.fineMode, settings.finePhotoMode, settings.quickPhotoMode));
    FolderListing listing;
    if (existing == ExistingFiles::Avoided && !makeFree(base, extension, listing)) {
        return result;
    }
    result.baseName = base;
    result.path = base + extension;
    return result;
}

DerivedFolders deriveFolders(const FileNameSettings& settings, const CKroCreateFileName& names) {
    std::string text = joinTemplate(settings.saveFolder, settings.savePrefix, settings.saveBody);
    // Time tokens in the folder take the clock's current time; number tokens stay as written.
    names.expand(text, -1, kroName(settings.settingFilePath));
    DerivedFolders folders;
    folders.imageFolder = std::string(folderOf(text));
    folders.thumbnailFolder = folders.imageFolder + "s/";
    return folders;
}

std::optional<ExampleLine> exampleLine(std::string_view folder, std::string_view prefix,
                                       std::string_view body, int fileFormat,
                                       const CKroCreateFileName& names) {
    ExampleLine line;
    line.folder = std::string(folder);
    // Unlike joinTemplate, an empty folder also gets a "/".
    if (line.folder.empty() || (line.folder.back() != '\\' && line.folder.back() != '/')) {
        line.folder += '/';
    }
    const char* extension = ".jpg";
    // Only codes 3 to 6 use their own extension; any other code shows ".jpg".
    if (fileFormat >= 3 && fileFormat <= 6) {
        extension = fileFormatChoice(fileFormat).extension;
    }
    std::string example = joinTemplate(line.folder, prefix, body) + extension;
    // The sample uses number 1 and "KRO" as the setting name; $C stays unexpanded.
    names.expand(example, 1, "KRO");
    // The folder and base name plus six more characters; a total of 256 or more gives no example.
    const std::size_t thumbnailLength =
        folderOf(example).size() + baseNameOf(example).size() + 2 + 4;
    if (thumbnailLength >= 256) {
        return std::nullopt;
    }
    line.example = example;
    return line;
}

bool templateLengthAcceptable(std::string_view folder, std::string_view prefix,
                              std::string_view body) {
    // A combined length of exactly 200 is still accepted.
    return folder.size() + prefix.size() + body.size() <= 200;
}

}  // namespace lumo
