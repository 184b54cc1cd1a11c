// Whatever reaches the exposure box (typed, pasted, or ExpString from the INI file): the value
// the panel would send is a finite time within the limits, or none at all.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/control_panel_logic.h"
#include "document/exposure_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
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
