/*
 * Holds the maintenance window's exposure-table edits as plain functions. ApplyGeneratorBoxes
 * starts from the table's current Min, Max and Division and replaces each with its edited box. It
 * clamps the times with LimitTypedTime and rejects bad parameters before it writes to the table,
 * and it puts the old values back if generation reports 0. The other functions place a time in the
 * explicit list, parse the Division box and fill "%s" placeholders in message texts.
 */
#include "app/maintenance_edits.h"

#include <charconv>

#include "app/control_panel_logic.h"
#include "document/exposure_table.h"

namespace lumo {

GeneratorOutcome ApplyGeneratorBoxes(ExposureTable& table, const GeneratorBoxes& boxes) {
    using Result = GeneratorOutcome::Result;
    GeneratorOutcome out;
    out.min = table.minSeconds();
    out.max = table.maxSeconds();
    out.division = table.division();
    // For an unedited box `seconds` keeps the table's value; a text that does not parse sets the
    // box's flag and also keeps the old value.
    const auto readTime = [&table](const std::optional<std::string>& text, double& seconds,
                                   bool& notANumber) {
        if (!text) {
            return;
        }
        const auto typed = TypedExposureValue(FilterFractionText(*text));
        if (!typed) {
            notANumber = true;
            return;
        }
        seconds = table.InputToSeconds(*typed);
    };
    // Both boxes are read before the check, so both flags can be set at once.
    readTime(boxes.min, out.min, out.minNotANumber);
    readTime(boxes.max, out.max, out.maxNotANumber);
    if (out.minNotANumber || out.maxNotANumber) {
        out.result = Result::NotANumber;
        return out;
    }
    // Both limits are checked: a Min below the camera's shortest time must not reach the table
    // just because Max was too long as well.
    const LimitedTime max = LimitTypedTime(out.max);
    if (max.aboveMax) {
        out.max = max.seconds;
        out.maxLimited = true;
    }
    const LimitedTime min = LimitTypedTime(out.min);
    if (min.belowMin) {
        out.min = min.seconds;
        out.minLimited = true;
    }
    // An unparsable Division box becomes 0 and so fails the check below.
    if (boxes.division) {
        out.division = DivisionBoxValue(*boxes.division);
    }
    // The negated comparison also refuses a NaN. Example: Min 2 and Max 2 are refused, and so is a
    // Division of 1.
    if (out.division <= 1 || !(out.max > out.min)) {
        out.result = Result::InvalidParameters;
        return out;
    }
    const double oldMin = table.minSeconds();
    const double oldMax = table.maxSeconds();
    const int oldDivision = table.division();
    table.setGeneratorParameters(out.min, out.max, out.division);
    // A count of 0 gives Duplicates: the table's old parameters come back, while out still reports
    // what was tried.
    if (table.GenerateTable() == 0) {
        table.setGeneratorParameters(oldMin, oldMax, oldDivision);
        out.result = Result::Duplicates;
    }
    return out;
}

int DivisionBoxValue(std::string_view text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // An empty box, a negative value, trailing characters such as "8x" and a number out of int
    // range all give 0.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || value < 0) {
        return 0;
    }
    return value;
}

LimitedTime LimitTypedTime(double seconds) {
    LimitedTime limited{seconds, false, false};
    // Only one side can trip. A NaN fails the >= test, so it is set to the lower limit with
    // belowMin.
    if (seconds > kExposureUpperLimit) {
        limited.seconds = kExposureUpperLimit;
        limited.aboveMax = true;
    } else if (!(seconds >= kExposureLowerLimit)) {
        limited.seconds = kExposureLowerLimit;
        limited.belowMin = true;
    }
    return limited;
}

ExposureInsertion PlanExposureInsertion(const std::vector<double>& entries, double seconds) {
    ExposureInsertion plan;
    // The walk compares entries exactly; only the same-effect check compares them after
    // RoundToCameraUnits.
    const double units = RoundToCameraUnits(seconds);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == seconds) {
            plan.alreadyListed = true;
            plan.index = i;
            return plan;
        }
        // Example: entries {1, 2, 4} and 3 seconds give index 2; 4 and then 2 enter sameEffect if
        // they round to the same camera units as 3.
        if (seconds < entries[i]) {
            plan.index = i;
            if (RoundToCameraUnits(entries[i]) == units) {
                plan.sameEffect.push_back(entries[i]);
            }
            if (i > 0 && RoundToCameraUnits(entries[i - 1]) == units) {
                plan.sameEffect.push_back(entries[i - 1]);
            }
            return plan;
        }
    }
    // Past every entry the time is appended, with no sameEffect neighbours.
    plan.index = entries.size();
    return plan;
}

std::string LimitTextInSeconds(double seconds) {
    return FormatExposureIn(kUnitFraction, seconds);
}

std::string FillPlaceholders(std::string_view format,
                             std::initializer_list<std::string_view> texts) {
    std::string out;
    auto next = texts.begin();
    std::size_t at = 0;
    while (at < format.size()) {
        // Example: "%s of %s" with {"a"} gives "a of %s". Once the texts run out the rest of the
        // format is copied unchanged, and extra texts are ignored.
        const std::size_t mark = format.find("%s", at);
        if (mark == std::string_view::npos || next == texts.end()) {
            out.append(format.substr(at));
            break;
        }
        out.append(format.substr(at, mark - at));
        out.append(*next++);
        at = mark + 2;
    }
    return out;
}

}  // namespace lumo
