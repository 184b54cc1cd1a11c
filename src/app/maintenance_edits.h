#pragma once

// The maintenance window's edits of the exposure time tables, without the window: the
// generator boxes checked and applied, a time added to the explicit table, and the texts of
// the window's messages.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class ExposureTable;

// Texts of the Min, Max and Division boxes; a box the user has not edited is std::nullopt and
// stands for the value in force (a shown text is rounded, so reading it back would move it).
struct GeneratorBoxes {
    std::optional<std::string> min;
    std::optional<std::string> max;
    std::optional<std::string> division;
};

struct GeneratorOutcome {
    enum class Result {
        Applied,
        NotANumber,  // a time box holds no finite number ("1/0"): nothing changed
        InvalidParameters,
        Duplicates,
    };
    Result result = Result::Applied;
    // The typed time was beyond a limit and the limit was taken instead.
    bool maxLimited = false;
    bool minLimited = false;
    // Which time boxes did not hold a finite number.
    bool minNotANumber = false;
    bool maxNotANumber = false;
    // What was tried, after the limits (the table keeps its old values unless Applied).
    double min = 0.0;
    double max = 0.0;
    int division = 0;
};

// Reads the boxes in the table's input unit, limits both times to the exposure limits and
// generates the table from them. Unless the result is Applied, Min, Max, Division and the
// generated table stay as they were.
GeneratorOutcome ApplyGeneratorBoxes(ExposureTable& table, const GeneratorBoxes& boxes);

// The integer of a digits-only box; 0 when it holds none or does not fit an int.
int DivisionBoxValue(std::string_view text);

// A time (seconds) limited to the exposure limits: the upper one is checked first.
struct LimitedTime {
    double seconds = 0.0;
    bool aboveMax = false;
    bool belowMin = false;
};
LimitedTime LimitTypedTime(double seconds);

// Where a time goes in the explicit table: walking from the start, the first entry longer than
// it. An equal entry met first means it is there already; past every entry it is appended.
struct ExposureInsertion {
    bool alreadyListed = false;
    std::size_t index = 0;
    // Neighbours that act alike on the camera, each to be confirmed before the insertion: the
    // entry at `index`, then the one before it (none when appended).
    std::vector<double> sameEffect;
};
ExposureInsertion PlanExposureInsertion(const std::vector<double>& entries, double seconds);

// An exposure limit in a message: always in seconds, whatever the input unit ("1 / 16000",
// "60").
std::string LimitTextInSeconds(double seconds);

// Each "%s" of `format` in turn replaced by the next text; the texts are not formats.
std::string FillPlaceholders(std::string_view format,
                             std::initializer_list<std::string_view> texts);

}  // namespace lumo
