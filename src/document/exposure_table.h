#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class IniFile;

// Every exposure time the user can choose lies within these limits (seconds).
inline constexpr double kExposureLowerLimit = 6.25e-5;
inline constexpr double kExposureUpperLimit = 60.0;
// One exposure unit of the camera library (1/16020 s). Two times that round to the same
// number of units have the same effect on the camera.
inline constexpr double kCameraExposureUnit = 6.242197253433208e-05;

// How exposure times are shown and typed.
enum ExposureInputUnit : int {
    kUnitSeconds = 0,
    kUnitFraction = 1,  // seconds, below one second as "1 / n"
    kUnitMilliseconds = 2,
    kUnitMicroseconds = 3,
};

// Key/value access to one section of the installation INI file, supplied by the INI engine.
// readInt follows the engine's integer rule; readString answers the default for an absent key.
struct ProfileSectionAccess {
    std::function<std::string(std::string_view key, std::string_view defaultText)> readString;
    std::function<int(std::string_view key, int defaultValue)> readInt;
    std::function<void(std::string_view key, std::string_view value)> writeString;
};

// The section of an INI file through the engine's private-profile rules (a text read is cut
// to 259 characters). The file must outlive the access.
ProfileSectionAccess IniSectionAccess(IniFile& file, std::string_view section);

// The two exposure time tables the exposure slider walks: the generated one (a geometric
// series from Min to Max in Division entries, never stored) and the explicit one (edited entry
// by entry, stored in the INI file). Times are in seconds; the active set picks the table.
class ExposureTable {
public:
    static constexpr std::string_view kSectionName = "ExposureTable";
    // Division beyond this is refused by GenerateTable: no camera tells that many times apart.
    static constexpr int kMaxDivision = 1'000'000;
    // Explicit entries read from a file beyond this count are ignored.
    static constexpr int kMaxStoredEntries = 4096;

    // The state of a fresh installation: every key at its default, tables filled.
    ExposureTable();

    // Reads the section; absent keys take their defaults, never fails. The generated table is
    // rebuilt from what was read and stays empty when that fails.
    void ReadExposureTable(const ProfileSectionAccess& section);
    // What reading gives when every key is absent (the start-up reset option).
    void ResetToDefaults();
    void WriteExposureTable(const ProfileSectionAccess& section) const;

    // 1 and the generated table replaced; 0 and the table kept when two entries would have the
    // same effect on the camera, or Min, Max or Division cannot make a table (Division below 2,
    // Min not above 0, Max not above Min, a limit that is not finite).
    int GenerateTable();

    // Entries of the active set (none for a set other than 0 or 1).
    int GetEntryCount() const;
    // std::nullopt for an index outside the active set.
    std::optional<double> GetEntrySeconds(int index) const;
    // Empty for an index outside the active set.
    std::string GetEntryText(int index) const;
    // Index of the entry nearest to the time (a tie goes to the shorter one); -1 when the
    // active set is empty.
    int FindNearestEntry(double seconds) const;
    int FindNearestEntryUnits(std::uint32_t units, double scale) const;

    std::string FormatExposure(double seconds) const;
    double InputToSeconds(double value) const;
    std::string GetUnitLabel() const;

    int inputUnit() const { return inputUnit_; }
    void setInputUnit(int unit) { inputUnit_ = unit; }
    int activeSet() const { return activeSet_; }
    void setActiveSet(int set) { activeSet_ = set; }
    double minSeconds() const { return min_; }
    double maxSeconds() const { return max_; }
    int division() const { return division_; }
    // Generator parameters; GenerateTable must follow for the table to change.
    void setGeneratorParameters(double minSeconds, double maxSeconds, int division);
    const std::vector<double>& explicitEntries() const { return explicit_; }
    void setExplicitEntries(std::vector<double> entries) { explicit_ = std::move(entries); }
    const std::vector<double>& generatedEntries() const { return generated_; }

private:
    const std::vector<double>* activeEntries() const;

    int inputUnit_ = kUnitFraction;
    int activeSet_ = 1;
    double min_ = kExposureLowerLimit;
    double max_ = kExposureUpperLimit;
    int division_ = 10;
    std::vector<double> explicit_;
    std::vector<double> generated_;
};

// The 45 entries of a fresh explicit table.
const std::vector<double>& DefaultExplicitExposures();

// Below the lower limit becomes the lower limit, above the upper one the upper one; a value
// that is not a number becomes the lower limit.
void ClampExposure(double& seconds);

// Seconds to whole camera units at `scale` units per second: up to 1 s the product truncated,
// above 1 s the seconds rounded half up and multiplied by the whole part of the scale.
// Never passes on a non-finite time: NaN counts as the lower limit, infinities as the limits;
// negative times give 0 and the result saturates at the largest 32-bit value.
std::uint32_t SecondsToUnits(double seconds, double scale);
// 0 for a scale that is not a positive number.
double UnitsToSeconds(std::uint32_t units, double scale);
// The time in camera units rounded half up; equal results mean the same effect on the camera.
double RoundToCameraUnits(double seconds);

// Text of a time in an input unit; empty for an unknown unit or a time that is not finite.
std::string FormatExposureIn(int unit, double seconds);
std::string ExposureUnitLabel(int unit);      // "sec", "sec (frc)", "msec", "usec", "unknown"
std::string ExposureUnitComboText(int unit);  // empty for an unknown unit

// Exposure text boxes: keep only digits, points and the first slash.
std::string FilterFractionText(std::string_view text);
// Value of such a text: "a" -> a, "a/" -> a, "a/b" -> a / b. A quotient that is not finite
// ("1/0", "0/0") gives 0, as a text without a number does.
double FractionTextValue(std::string_view text);

// Number texts independent of the locale, as the C runtime formats and reads them in files:
// leading number of the text (0 when there is none or it is not finite) ...
double ParseLeadingNumber(std::string_view text);
// ... fixed point with `decimals` digits, ties rounded away from zero ...
std::string FormatFixed(double value, int decimals);
// ... and six decimals with an exponent of at least three digits ("6.250000e-005").
std::string FormatScientific(double value);

}  // namespace lumo
