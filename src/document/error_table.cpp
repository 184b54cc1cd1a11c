/*
 * Maps a code:sub-code pair to a message string number by scanning a table of inclusive ranges.
 * errorMessage turns that number into text and tells through the optional pointer whether the pair
 * was found.
 */
#include "document/error_table.h"

#include "document/message_strings.h"

namespace lumo {
namespace {

// Both ranges are inclusive: {110, 110, 6, 8, ...} covers 110:6, 110:7 and 110:8.
struct ErrorRange {
    int codeFirst;
    int codeLast;
    int subFirst;
    int subLast;
    int message;
};

// One code may span several rows, each with its own message for a sub-code range. A row for a span
// of codes, such as 242 to 246 with sub-code 1, covers each code in the span.
constexpr ErrorRange kErrors[] = {
    {1, 1, 1, 1, 62543},
    {2, 2, 1, 4, 62536},
    {3, 3, 1, 1, 62540},
    {4, 4, 1, 1, 62529},
    {110, 110, 1, 5, 62538},
    {110, 110, 9, 9, 62538},
    {110, 110, 6, 8, 62535},
    {110, 110, 10, 10, 62553},
    {110, 110, 11, 11, 62552},
    {110, 110, 12, 12, 62550},
    {110, 110, 13, 13, 62542},
    {110, 110, 14, 14, 62583},
    {110, 110, 15, 15, 62582},
    {110, 110, 16, 16, 62584},
    {110, 110, 17, 17, 62585},
    {110, 110, 18, 18, 62586},
    {110, 110, 19, 19, 62587},
    {110, 110, 20, 20, 62598},
    {110, 110, 21, 21, 62599},
    {110, 110, 22, 22, 62600},
    {110, 110, 23, 23, 62601},
    {120, 120, 1, 5, 62534},
    {210, 210, 1, 1, 62531},
    {220, 220, 1, 6, 62531},
    {230, 230, 1, 1, 62531},
    {241, 241, 1, 1, 62529},
    {241, 241, 2, 27, 62531},
    {242, 246, 1, 1, 62529},
    {250, 250, 1, 6, 62531},
    {260, 260, 1, 6, 62531},
    {310, 310, 1, 1, 62543},
    {310, 310, 2, 7, 62531},
    {410, 410, 1, 5, 62532},
    {411, 411, 1, 1, 62529},
    {412, 412, 1, 1, 62529},
    {413, 413, 1, 1, 62565},
    {420, 420, 1, 6, 62533},
    {421, 421, 1, 2, 62533},
    {430, 430, 1, 4, 62530},
    {431, 432, 1, 1, 62529},
    {500, 500, 1, 1, 62529},
    {600, 600, 1, 1, 62539},
    {700, 700, 1, 2, 62541},
    {710, 710, 1, 1, 62529},
    {801, 804, 1, 1, 62529},
    // The drive information dialog reports 801:2 when the free space cannot be read.
    {801, 801, 2, 2, kMsgDriveInfoUnavailable},
    {900, 900, 1, 1, 62566},
    {901, 901, 1, 1, 62529},
};

}  // namespace

int errorMessageId(int code, int subCode) {
    // The scan runs in table order and the first matching row wins, so a row that overlapped an
    // earlier one would never be reached.
    for (const ErrorRange& e : kErrors) {
        if (code >= e.codeFirst && code <= e.codeLast && subCode >= e.subFirst &&
            subCode <= e.subLast) {
            return e.message;
        }
    }
    // 0 marks a pair that is not found, so no row may use 0 as its message number.
    return 0;
}

std::string_view errorMessage(int code, int subCode, bool* valid) {
    const int id = errorMessageId(code, subCode);
    if (valid != nullptr) {
        *valid = id != 0;
    }
    return id != 0 ? messageString(id) : std::string_view();
}

}  // namespace lumo
