// Whatever reaches the exposure box (typed, pasted, or ExpString from the INI file): the value
// the panel would send is a finite time within the limits, or none at all. The same text typed
// into the maintenance window's boxes leaves a generated table of finite, ascending times within
// the limits, or the table as it was.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/control_panel_logic.h"
#include "app/maintenance_edits.h"
#include "document/exposure_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        ExposureTable table;
        const std::size_t half = bytes.size() / 2;
        const std::string first(bytes.substr(0, half));
        const std::string second(bytes.substr(half));
        const GeneratorOutcome out = ApplyGeneratorBoxes(table, {first, second, second});
        const std::vector<double>& entries = table.generatedEntries();
        if (out.result == GeneratorOutcome::Result::Applied &&
            (table.minSeconds() < kExposureLowerLimit || table.maxSeconds() > kExposureUpperLimit ||
             entries.size() != static_cast<std::size_t>(table.division()))) {
            std::abort();
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!std::isfinite(entries[i]) || (i > 0 && !(entries[i] > entries[i - 1]))) {
                std::abort();
            }
        }
        const ExposureInsertion plan = PlanExposureInsertion(
            DefaultExplicitExposures(), LimitTypedTime(FractionTextValue(first)).seconds);
        if (plan.index > DefaultExplicitExposures().size() || plan.sameEffect.size() > 2) {
            std::abort();
        }
    }
    const auto value = TypedExposureValue(FilterFractionText(bytes));
    if (!value) {
        return 0;
    }
    if (!std::isfinite(*value) || *value < 0.0) {
        std::abort();
    }
    ExposureTable table;
    for (int unit = 0; unit < 4; ++unit) {
        table.setInputUnit(unit);
        double seconds = table.InputToSeconds(*value);
        ClampExposure(seconds);
        if (!(seconds >= kExposureLowerLimit && seconds <= kExposureUpperLimit)) {
            std::abort();
        }
    }
    return 0;
}
