/*
 * Holds the exposure time tables and the number text they are stored and shown in. ExposureTable
 * keeps an explicit list, read from and written to an INI section through ProfileSectionAccess. It
 * also keeps a geometric series rebuilt from Min, Max and Division, and the active set picks which
 * of the two the lookups walk. The free functions convert between seconds and camera units, format
 * times per input unit and read text typed into exposure boxes. Number text comes from exact
 * decimal expansions, so it never depends on the locale.
 */
#include "document/exposure_table.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "document/ini_file.h"

namespace lumo {

namespace {

constexpr int kDefaultInputUnit = kUnitFraction;
constexpr int kDefaultSet = 1;
constexpr int kDefaultDivision = 10;
// The defaults are kept as text and parsed, so a reset gives exactly what reading an absent Min or
// Max gives.
constexpr std::string_view kDefaultMinText = "6.250000e-005";
constexpr std::string_view kDefaultMaxText = "60.0";

// Exact decimal expansion of a finite non-negative double: every double has at most 1074
// fractional digits, so this text is the value itself and rounding it by hand is exact.
std::string exactDecimal(double magnitude) {
    // The largest double has 309 integer digits, so with the point and 1074 decimals the text is
    // at most 1384 characters, within the buffer.
    char buffer[1500];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 1074);
    return std::string(buffer, result.ptr);
}

// Adds one unit in the last place of a digit string; answers true when it overflowed
// (all nines became zeros).
bool incrementDigits(std::string& digits) {
    // Example: "0999" becomes "1000" and answers false; "99" becomes "00" and answers true.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '9') {
            *it = '0';
        } else {
            ++*it;
            return false;
        }
    }
    return true;
}

std::string entryKey(int index) {
    std::string key = "Entry";
    if (index < 100) {
        key += '0';
    }
    if (index < 10) {
        key += '0';
    }
    key += std::to_string(index);
    return key;
}

}  // namespace

ProfileSectionAccess IniSectionAccess(IniFile& file, std::string_view section) {
    constexpr std::size_t kTextBuffer = 260;
    // The section name is copied into each lambda, so the access does not depend on the caller's
    // string; only the file is held by reference.
    const std::string name(section);
    ProfileSectionAccess access;
    access.readString = [&file, name](std::string_view key, std::string_view defaultText) {
        return file.getString(name, key, defaultText, kTextBuffer);
    };
    // Integers come back as unsigned 32-bit and are kept as int, so "-4" reads as -4.
    access.readInt = [&file, name](std::string_view key, int defaultValue) {
        return static_cast<int>(file.getInt(name, key, static_cast<std::uint32_t>(defaultValue)));
    };
    access.writeString = [&file, name](std::string_view key, std::string_view value) {
        file.writeString(name, key, value);
    };
    return access;
}

double ParseLeadingNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) {
        ++at;
    }
    bool negative = false;
    // The sign is taken here because std::from_chars accepts no leading plus. "  -4.5abc" reads as
    // -4.5 and ".5" as 0.5.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Only plain decimal numbers: the C runtime's "inf" and "nan" words are not numbers here.
    if (at >= text.size() || !((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) {
        return 0.0;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value,
                                        std::chars_format::general);
    // An out-of-range text such as "1e999" makes from_chars fail, so it reads as 0 too.
    if (result.ec != std::errc{} || !std::isfinite(value)) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0 || decimals > 100) {
        return {};
    }
    const std::string exact = exactDecimal(std::fabs(value));
    const std::size_t point = exact.find('.');
    // The integer digits and the first `decimals` fraction digits form one string, so rounding
    // carries across the point. With one decimal, 9.96 takes "99"; the next digit 6 rounds it to
    // "00" with overflow, the leading 1 gives "100" and the text is "10.0".
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, decimals);
    // The exact expansion is used, so 2.675 with two decimals gives "2.67", because the stored
    // double lies just below 2.675.
    const char next = exact[point + 1 + decimals];
    if (next >= '5' && incrementDigits(digits)) {
        digits.insert(digits.begin(), '1');
    }
    const std::size_t integerDigits = digits.size() - decimals;
    std::string text = std::signbit(value) ? "-" : "";
    text.append(digits, 0, integerDigits);
    if (decimals > 0) {
        text += '.';
        text.append(digits, integerDigits, std::string::npos);
    }
    return text;
}

std::string FormatScientific(double value) {
    if (!std::isfinite(value)) {
        return {};
    }
    constexpr int kSignificant = 7;
    std::string digits(kSignificant, '0');
    int exponent = 0;
    if (value != 0.0) {
        // Every significant digit of the exact value (a double has at most 767), so that the
        // digit after the seventh is seen as it is, not already rounded.
        char buffer[800];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                          std::chars_format::scientific, 766);
        const std::string_view exact(buffer, static_cast<std::size_t>(result.ptr - buffer));
        const std::size_t e = exact.find('e');
        // The text has the form d.ddd...e-XX or e+XX. The plus is skipped because from_chars
        // accepts only a minus before the exponent digits.
        const std::size_t exponentAt = e + (exact[e + 1] == '+' ? 2 : 1);
        std::from_chars(exact.data() + exponentAt, exact.data() + exact.size(), exponent);
        digits[0] = exact[0];
        // This takes seven significant digits, skipping the point at exact[1]; exact[8] is then
        // the eighth significant digit, which decides the rounding.
        for (int i = 1; i < kSignificant; ++i) {
            digits[static_cast<std::size_t>(i)] = exact[static_cast<std::size_t>(i) + 1];
        }
        if (exact[kSignificant + 1] >= '5' && incrementDigits(digits)) {
            // All nines rolled over, so 9.9999996 becomes "1000000" with the exponent raised by
            // one, giving "1.000000e+001".
            digits = "1000000";
            ++exponent;
        }
    }
    std::string text = std::signbit(value) ? "-" : "";
    text += digits[0];
    text += '.';
    text.append(digits, 1, std::string::npos);
    text += exponent < 0 ? "e-" : "e+";
    std::string power = std::to_string(std::abs(exponent));
    // The exponent has at least three digits: 6.25e-5 gives "6.250000e-005" and zero gives
    // "0.000000e+000".
    if (power.size() < 3) {
        power.insert(0, 3 - power.size(), '0');
    }
    return text + power;
}

const std::vector<double>& DefaultExplicitExposures() {
    static const std::vector<double> table = [] {
        // There are 32 fractions and 13 whole seconds in ascending order, from 1/16000 s to 60 s.
        const int fractions[] = {16000, 8000, 4000, 3000, 2500, 2000, 1500, 1200, 1000, 750, 600,
                                 500,   400,  300,  250,  200,  150,  120,  100,  75,   60,  50,
                                 40,    30,   25,   20,   15,   12,   6,    4,    3,    2};
        const int wholes[] = {1, 2, 3, 4, 6, 12, 15, 20, 25, 30, 40, 50, 60};
        std::vector<double> entries;
        for (int n : fractions) {
            entries.push_back(1.0 / n);
        }
        for (int s : wholes) {
            entries.push_back(s);
        }
        return entries;
    }();
    return table;
}

void ClampExposure(double& seconds) {
    if (std::isnan(seconds) || seconds < kExposureLowerLimit) {
        seconds = kExposureLowerLimit;
    } else if (seconds > kExposureUpperLimit) {
        seconds = kExposureUpperLimit;
    }
}

std::uint32_t SecondsToUnits(double seconds, double scale) {
    if (!(scale > 0.0) || !std::isfinite(scale)) {
        return 0;
    }
    if (std::isnan(seconds)) {
        seconds = kExposureLowerLimit;
    } else if (std::isinf(seconds)) {
        seconds = seconds > 0 ? kExposureUpperLimit : 0.0;
    }
    if (seconds <= 0.0) {
        return 0;
    }
    constexpr double kLargest = std::numeric_limits<std::uint32_t>::max();
    double units;
    // Example at scale 1000: 0.0125 s gives trunc(12.5) = 12 units, while 2.5 s gives floor(3.0) =
    // 3 whole seconds times 1000 = 3000. Above one second the precision is therefore whole
    // seconds.
    if (seconds <= 1.0) {
        units = std::trunc(seconds * scale);
    } else {
        units = std::floor(seconds + 0.5) * std::trunc(scale);
    }
    // The comparison is made in double before the cast, since a value beyond the 32-bit range must
    // not be converted.
    return units >= kLargest ? std::numeric_limits<std::uint32_t>::max()
                             : static_cast<std::uint32_t>(units);
}

double UnitsToSeconds(std::uint32_t units, double scale) {
    if (!(scale > 0.0) || !std::isfinite(scale)) {
        return 0.0;
    }
    return units / scale;
}

double RoundToCameraUnits(double seconds) {
    // Example: 1/16000 s is 6.25e-5 / 6.2422e-5 = 1.00125 units, which rounds to 1.
    const double units = seconds / kCameraExposureUnit;
    const double whole = std::trunc(units);
    return units - whole >= 0.5 ? whole + 1.0 : whole;
}

std::string FormatExposureIn(int unit, double seconds) {
    if (!std::isfinite(seconds)) {
        return {};
    }
    switch (unit) {
        case kUnitSeconds:
            return FormatFixed(seconds, 6);
        case kUnitFraction:
            // From one second up, the fraction unit shows whole seconds; below it, 0.004 s shows
            // "1 / 250". A zero time makes 1.0 / seconds infinite, so FormatFixed answers empty
            // and so does this.
            if (seconds >= 1.0) {
                return FormatFixed(seconds, 0);
            } else {
                const std::string denominator = FormatFixed(1.0 / seconds, 0);
                return denominator.empty() ? std::string() : "1 / " + denominator;
            }
        case kUnitMilliseconds:
            return FormatFixed(seconds * 1000.0, 3);
        case kUnitMicroseconds:
            return FormatFixed(seconds * 1000000.0, 0);
        default:
            return {};
    }
}

std::string ExposureUnitLabel(int unit) {
    switch (unit) {
        case kUnitSeconds:
            return "sec";
        case kUnitFraction:
            return "sec (frc)";
        case kUnitMilliseconds:
            return "msec";
        case kUnitMicroseconds:
            return "usec";
        default:
            return "unknown";
    }
}

std::string ExposureUnitComboText(int unit) {
    switch (unit) {
        case kUnitSeconds:
            return "sec";
        case kUnitFraction:
            return "sec (fraction)";
        case kUnitMilliseconds:
            return "msec";
        case kUnitMicroseconds:
            return "usec";
        default:
            return {};
    }
}

std::string FilterFractionText(std::string_view text) {
    std::string kept;
    bool slashSeen = false;
    for (char c : text) {
        // Example: "1 / 2.5s" keeps "1/2.5" and "1//2" keeps "1/2"; a minus sign is dropped along
        // with the other characters.
        if ((c >= '0' && c <= '9') || c == '.') {
            kept += c;
        } else if (c == '/' && !slashSeen) {
            kept += c;
            slashSeen = true;
        }
    }
    return kept;
}

double FractionTextValue(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return ParseLeadingNumber(text);
    }
    const double numerator = ParseLeadingNumber(text.substr(0, slash));
    // A text ending in the slash, such as "4/", gives the numerator 4, while "/4" gives 0 / 4 = 0.
    if (slash + 1 == text.size()) {
        return numerator;
    }
    const double quotient = numerator / ParseLeadingNumber(text.substr(slash + 1));
    return std::isfinite(quotient) ? quotient : 0.0;
}

ExposureTable::ExposureTable() {
    ResetToDefaults();
}

void ExposureTable::ResetToDefaults() {
    inputUnit_ = kDefaultInputUnit;
    activeSet_ = kDefaultSet;
    min_ = ParseLeadingNumber(kDefaultMinText);
    max_ = ParseLeadingNumber(kDefaultMaxText);
    division_ = kDefaultDivision;
    explicit_ = DefaultExplicitExposures();
    // generated_ is emptied first because GenerateTable keeps the old table when it refuses.
    // Parameters that make no table therefore leave it empty rather than holding an earlier
    // series.
    generated_.clear();
    GenerateTable();
}

void ExposureTable::ReadExposureTable(const ProfileSectionAccess& section) {
    inputUnit_ = section.readInt("Unit", kDefaultInputUnit);
    activeSet_ = section.readInt("Set", kDefaultSet);
    min_ = ParseLeadingNumber(section.readString("Min", kDefaultMinText));
    max_ = ParseLeadingNumber(section.readString("Max", kDefaultMaxText));
    division_ = section.readInt("Division", kDefaultDivision);
    // A Size below 1, including an absent key, brings back the 45 default entries; an absent
    // EntryNNN key reads as 0.
    const int size = section.readInt("Size", 0);
    if (size < 1) {
        explicit_ = DefaultExplicitExposures();
    } else {
        // Stored entries are taken as they are (the user may keep them unsorted); only their
        // count is bounded, since a damaged file could claim billions.
        const int count = size < kMaxStoredEntries ? size : kMaxStoredEntries;
        explicit_.clear();
        explicit_.reserve(count);
        for (int i = 0; i < count; ++i) {
            explicit_.push_back(ParseLeadingNumber(section.readString(entryKey(i), "0")));
        }
    }
    generated_.clear();
    GenerateTable();
}

void ExposureTable::WriteExposureTable(const ProfileSectionAccess& section) const {
    section.writeString("Unit", std::to_string(inputUnit_));
    section.writeString("Set", std::to_string(activeSet_));
    // Min, Max and the entries keep seven significant digits in the file, so 1/3 is stored as
    // "3.333333e-001" and read back as that value.
    section.writeString("Min", FormatScientific(min_));
    section.writeString("Max", FormatScientific(max_));
    section.writeString("Division", std::to_string(division_));
    section.writeString("Size", std::to_string(explicit_.size()));
    for (std::size_t i = 0; i < explicit_.size(); ++i) {
        section.writeString(entryKey(static_cast<int>(i)), FormatScientific(explicit_[i]));
    }
}

void ExposureTable::setGeneratorParameters(double minSeconds, double maxSeconds, int division) {
    min_ = minSeconds;
    max_ = maxSeconds;
    division_ = division;
}

int ExposureTable::GenerateTable() {
    // Logarithms of zero, negative or non-finite limits would fill the table with times the
    // camera cannot take, fewer than two entries divide the step by zero or leave nothing to
    // choose, and Max below Min walks the table backwards: such parameters make no table.
    if (!(min_ > 0.0) || !std::isfinite(min_) || !std::isfinite(max_) || !(max_ > min_) ||
        division_ <= 1 || division_ > kMaxDivision) {
        return 0;
    }
    // Equal steps in log2 make a geometric series. Min 0.001, Max 1 and Division 4 give a step of
    // log2(1000)/3 and entries of about 0.001, 0.01, 0.1 and 1.
    const double low = std::log2(min_);
    const double high = std::log2(max_);
    const double step = (high - low) / (division_ - 1);
    std::vector<double> fresh;
    fresh.reserve(division_);
    for (int i = 0; i < division_; ++i) {
        fresh.push_back(std::exp2(low + i * step));
        // Example: min 6.25e-5 and max 7e-5 both round to 1 camera unit, so the second entry
        // already matches the first and the table is refused. fresh is then discarded and
        // generated_ stays as it was.
        if (i >= 1 && RoundToCameraUnits(fresh[i - 1]) == RoundToCameraUnits(fresh[i])) {
            return 0;
        }
    }
    generated_ = std::move(fresh);
    return 1;
}

const std::vector<double>* ExposureTable::activeEntries() const {
    // A set other than 0 or 1 has no table, so the lookups answer as they would for an empty one.
    if (activeSet_ == 0) {
        return &generated_;
    }
    if (activeSet_ == 1) {
        return &explicit_;
    }
    return nullptr;
}

int ExposureTable::GetEntryCount() const {
    const std::vector<double>* entries = activeEntries();
    return entries ? static_cast<int>(entries->size()) : 0;
}

std::optional<double> ExposureTable::GetEntrySeconds(int index) const {
    const std::vector<double>* entries = activeEntries();
    if (entries == nullptr || index < 0 || index >= static_cast<int>(entries->size())) {
        return std::nullopt;
    }
    return (*entries)[index];
}

std::string ExposureTable::GetEntryText(int index) const {
    const std::optional<double> seconds = GetEntrySeconds(index);
    return seconds ? FormatExposure(*seconds) : std::string();
}

int ExposureTable::FindNearestEntry(double seconds) const {
    const int count = GetEntryCount();
    if (count == 0) {
        return -1;
    }
    // The scan takes the first entry not below the time and compares it with its predecessor; this
    // finds the nearest entry when the entries are ascending.
    const std::vector<double>& t = *activeEntries();
    for (int i = 0; i < count; ++i) {
        if (seconds <= t[i]) {
            if (i == 0) {
                return 0;
            }
            // The test is strictly less, so a tie goes to i - 1. In {1, 2, 4}, a time of 3 gives
            // index 1 and 3.5 gives index 2.
            return t[i] - seconds < seconds - t[i - 1] ? i : i - 1;
        }
    }
    // A time above every entry, or NaN (which fails every comparison), gives the last index.
    return count - 1;
}

int ExposureTable::FindNearestEntryUnits(std::uint32_t units, double scale) const {
    return FindNearestEntry(UnitsToSeconds(units, scale));
}

std::string ExposureTable::FormatExposure(double seconds) const {
    return FormatExposureIn(inputUnit_, seconds);
}

double ExposureTable::InputToSeconds(double value) const {
    if (inputUnit_ == kUnitMilliseconds) {
        return value / 1000.0;
    }
    if (inputUnit_ == kUnitMicroseconds) {
        return value / 1000000.0;
    }
    return value;
}

std::string ExposureTable::GetUnitLabel() const {
    return ExposureUnitLabel(inputUnit_);
}

}  // namespace lumo
