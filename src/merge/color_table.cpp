/*
 * Reads the dye table text into name-hue entries, falling back to the built-in dyes.
 * loadColorTable reads a bounded amount of the file, and parseColorTable splits it into lines and
 * fields with nextField. It reads the hue with leadingInteger and cuts the name with boundedName.
 */
#include "merge/color_table.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "base/file_path.h"
#include "document/setting_paths.h"

namespace lumo {
namespace {

// atoi's reading (blanks, sign, digits) without its overflow: the value saturates.
int leadingInteger(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() &&
           (field[i] == ' ' || field[i] == '\t' || field[i] == '\v' || field[i] == '\f')) {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        // Saturating at one million after every digit keeps value * 10 within long long however
        // many digits follow; the later clamp to 0-240 hides the cap.
        value = std::min<long long>(value * 10 + (field[i] - '0'), 1'000'000);
    }
    return static_cast<int>(negative ? -value : value);
}

// Cut to at most `limit` bytes without splitting a UTF-8 sequence. A character has at most three
// continuation bytes: a longer run is not UTF-8, and the name is cut as bytes (never to nothing).
std::string boundedName(std::string_view name, std::size_t limit) {
    if (name.size() <= limit) {
        return std::string(name);
    }
    auto continuation = [&name](std::size_t i) {
        return (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80;
    };
    std::size_t end = limit;
    // Steps back over at most three continuation bytes so the split character is dropped whole,
    // e.g. limit 255 on the second byte of a character starting at 254 moves end to 254.
    while (end > 0 && limit - end < 3 && continuation(end)) {
        --end;
    }
    // Reaching 0 or still sitting on a continuation byte means no lead byte was found, so the
    // plain byte cut at limit is kept.
    if (end == 0 || continuation(end)) {
        end = limit;
    }
    return std::string(name.substr(0, end));
}

// The next field of a line, skipping leading commas; empty when none is left.
std::string_view nextField(std::string_view line, std::size_t& at) {
    while (at < line.size() && line[at] == ',') {
        ++at;
    }
    const std::size_t begin = at;
    while (at < line.size() && line[at] != ',') {
        ++at;
    }
    // at is left on the comma that ends the field, or at the line's end, so the next call
    // continues from there.
    return line.substr(begin, at - begin);
}

}  // namespace

const ColorTable& builtInColorTable() {
    // Built on the first call and kept for the program's life; every caller gets a reference to
    // the same table.
    static const ColorTable table = {
        {"Acridine Orange DNA", 68},
        {"Acridine Orange RNA", 0},
        {"Alexa Fluor 350", 157},
        {"Alexa Fluor 405", 176},
        {"Alexa Fluor 430", 59},
        {"Alexa Fluor 488", 72},
        {"Alexa Fluor 500", 68},
        {"Alexa Fluor 514", 60},
        {"Alexa Fluor 532", 53},
        {"Alexa Fluor 546", 43},
        {"Alexa Fluor 555", 47},
        {"Alexa Fluor 568", 28},
        {"Alexa Fluor 594", 20},
        {"Alexa Fluor 610", 14},
        {"Alexa Fluor 633", 0},
        {"Alexa Fluor 647", 0},
        {"Alexa Fluor 660", 0},
        {"Alexa Fluor 680", 0},
        {"BFP", 151},
        {"Cy2", 91},
        {"Cy3", 48},
        {"Cy5", 0},
        {"Cy7", 160},
        {"DAPI", 133},
        {"EBFP", 160},
        {"ECFP", 101},
        {"EGFP", 89},
        {"EYFP", 67},
        {"FITC", 68},
        {"Fura-2 (low Ca++)", 78},
        {"Fura-2 (high Ca++)", 93},
        {"GFP", 80},
        {"Lucifer Yellow", 67},
        {"Rhodamine 110", 72},
        {"Rhodamine 123", 63},
        {"Rhodamine 5 GLD", 47},
        {"Rhodamine 6G", 52},
        {"Rhodamine B", 16},
        {"Rhodamine B 200", 32},
        {"Rhodamine B Extra", 27},
        {"Rhodamine BB", 40},
        {"Rhodamine BG", 44},
        {"Rhodamine Green", 67},
        {"Rhodamine Red", 35},
        {"Rhodamine WT", 52},
        {"Rhodol Green", 68},
        {"RITC", 32},
        {"TAMRA", 46},
        {"Texas Red", 21},
        {"TRITC", 42},
    };
    return table;
}

ColorTable parseColorTable(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom)) {
        text.remove_prefix(kBom.size());
    }
    ColorTable table;
    std::size_t start = 0;
    while (start < text.size() && table.size() < kMaxColorTableEntries) {
        // A "\r\n" pair ends the line at '\r' and leaves an empty line before '\n', which has no
        // name and is skipped.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::size_t at = 0;
        const std::string_view name = nextField(line, at);
        const std::string_view hue = nextField(line, at);
        if (name.empty() || hue.empty()) {
            continue;
        }
        // E.g. the line ",,GFP,,80x" gives the name "GFP" and the hue 80.
        table.push_back(
            {boundedName(name, kMaxColorNameBytes), std::clamp(leadingInteger(hue), 0, 240)});
    }
    return table;
}

ColorTable loadColorTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return builtInColorTable();
    }
    std::string text;
    // Reading one byte beyond the cap tells a file of exactly the cap from a larger one: a gcount
    // above the cap means the file is too large.
    text.resize(kMaxColorTableFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    // A short read at the end of the file sets eof and fail but not bad, so only a real read error
    // is refused here.
    if (got > kMaxColorTableFileBytes || in.bad()) {
        return builtInColorTable();
    }
    text.resize(got);
    ColorTable table = parseColorTable(text);
    return table.empty() ? builtInColorTable() : table;
}

std::string colorTablePath() {
    return joinPath(userDataFolderFor(currentProgramPath()), kColorTableFileName);
}

}  // namespace lumo
