// The exposure table's INI section and exposure texts over arbitrary bytes: whatever the file
// holds, the tables stay bounded, hold only finite times, and write back what they hold.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/exposure_table.h"
#include "document/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    IniFile ini;
    ini.parse(bytes);
    ExposureTable table;
    // ReadExposureTable sees only the section named kSectionName, so bytes outside it leave the
    // table at its defaults. However many entries the section lists, no more than
    // kMaxStoredEntries explicit entries may be kept.
    table.ReadExposureTable(IniSectionAccess(ini, ExposureTable::kSectionName));
    if (table.explicitEntries().size() >
        static_cast<std::size_t>(ExposureTable::kMaxStoredEntries)) {
        std::abort();
    }
    // Sets 0 and 1 are made active in turn. In each set, at most the first 64 entries are checked
    // for a finite time.
    for (int set : {0, 1}) {
        table.setActiveSet(set);
        const int count = table.GetEntryCount();
        for (int i = 0; i < count && i < 64; ++i) {
            if (!std::isfinite(*table.GetEntrySeconds(i))) {
                std::abort();
            }
            (void)table.GetEntryText(i);
        }
        // The three tests together allow -1 only for an empty set. With any entry present, the
        // answer must be an index inside the set.
        const int nearest = table.FindNearestEntry(0.01);
        if (nearest < -1 || nearest >= count || (count > 0 && nearest < 0)) {
            std::abort();
        }
    }
    // The table is written into a fresh IniFile, so the reread sees only what WriteExposureTable
    // put there. Entry count, division and input unit must all survive the trip.
    IniFile written;
    table.WriteExposureTable(IniSectionAccess(written, ExposureTable::kSectionName));
    ExposureTable reread;
    reread.ReadExposureTable(IniSectionAccess(written, ExposureTable::kSectionName));
    if (reread.explicitEntries().size() != table.explicitEntries().size() ||
        reread.division() != table.division() || reread.inputUnit() != table.inputUnit()) {
        std::abort();
    }

    // The same bytes typed into an exposure box.
    const double value = FractionTextValue(FilterFractionText(bytes));
    // ClampExposure changes its argument in place, so a copy is clamped. The unclamped value stays
    // for the finiteness test and the conversions below.
    double seconds = value;
    ClampExposure(seconds);
    if (!std::isfinite(value) || seconds < kExposureLowerLimit || seconds > kExposureUpperLimit) {
        std::abort();
    }
    (void)SecondsToUnits(value, 16020.0);
    // Each of units 0 to 3 is formatted and the text is thrown away, so only a crash or a
    // sanitizer report can fail here.
    for (int unit = 0; unit < 4; ++unit) {
        (void)FormatExposureIn(unit, value);
    }
    return 0;
}
