/*
 * Reads and writes the comma-separated text forms of structured settings. The fixed-layout records
 * go through scanFields, which walks a table of typed outputs with a TextScanner. They go back out
 * through join with the hex, dec and real formatters, so each parser and its formatter list the
 * fields in the same order. Numbers are scanned into locals, and the target is assigned only after
 * all of them and any further check have passed; the font face is the one part written earlier.
 */
#include "document/setting_codecs.h"

#include <cmath>

#include "document/number_text.h"
#include "senslink/record_access.h"

namespace lumo {
namespace {

// Field kinds of a comma-separated record.
enum class F { Dec, Hex, Real };

// Scans "<f0>,<f1>,..." into the outputs (int32_t*, uint32_t*, double* by kind). Answers the
// number of fields converted, as scanf does.
struct Field {
    F kind;
    // out must point to the type the kind names: int32_t for Dec, uint32_t for Hex, double for
    // Real. scanFields casts it without checking.
    void* out;
};

template <std::size_t N>
std::size_t scanFields(TextScanner& s, const std::array<Field, N>& fields, bool leadingComma) {
    std::size_t done = 0;
    for (std::size_t i = 0; i < N; ++i) {
        // A comma comes before every field but the first, and before the first too when
        // leadingComma is set, as after a scale record's name. A failing field ends the scan, but
        // the fields before it are already written, which is why callers scan into locals.
        if ((i > 0 || leadingComma) && !s.literal(',')) {
            return done;
        }
        bool ok = false;
        switch (fields[i].kind) {
            case F::Dec:
                ok = s.scanDecimal(*static_cast<std::int32_t*>(fields[i].out));
                break;
            case F::Hex:
                ok = s.scanHex(*static_cast<std::uint32_t*>(fields[i].out));
                break;
            case F::Real:
                ok = s.scanReal(*static_cast<double*>(fields[i].out));
                break;
        }
        if (!ok) {
            return done;
        }
        ++done;
    }
    return done;
}

// No separator goes before the first part; an empty list gives an empty string.
std::string join(std::initializer_list<std::string> parts) {
    std::string out;
    bool first = true;
    for (const std::string& p : parts) {
        if (!first) {
            out.push_back(',');
        }
        first = false;
        out += p;
    }
    return out;
}

std::string hex(std::uint32_t v) {
    return formatHex(v);
}
std::string dec(std::int32_t v) {
    return formatSigned(v);
}
std::string real(double v) {
    return formatFixed6(v);
}

}  // namespace

bool parseRect(std::string_view text, RectL& rect) {
    std::int32_t v[4];
    TextScanner s(text);
    const std::array<Field, 4> f{
        {{F::Dec, &v[0]}, {F::Dec, &v[1]}, {F::Dec, &v[2]}, {F::Dec, &v[3]}}};
    // Text after the fourth number is not checked, so "1,2,3,4,9" still gives the rectangle
    // 1,2,3,4.
    if (scanFields(s, f, false) != 4) {
        return false;
    }
    rect = RectL{v[0], v[1], v[2], v[3]};
    return true;
}

std::string formatRect(const RectL& r) {
    return join({dec(r.left), dec(r.top), dec(r.right), dec(r.bottom)});
}

bool parseWhiteGains(std::string_view text, std::array<double, 3>& rgb) {
    TextScanner scan(text);
    std::array<double, 3> read{};
    for (std::size_t c = 0; c < read.size(); ++c) {
        if ((c > 0 && !scan.literal(',')) || !scan.scanReal(read[c])) {
            return false;
        }
    }
    // Unlike the table-driven parsers, this one requires the text to end after the third gain, and
    // it checks the gains with whiteGainsValid before assigning.
    if (!scan.atEnd() || !whiteGainsValid(read.data())) {
        return false;
    }
    rgb = read;
    return true;
}

std::string formatWhiteGains(const std::array<double, 3>& rgb) {
    return join({formatFixed6(rgb[0]), formatFixed6(rgb[1]), formatFixed6(rgb[2])});
}

bool parseFontRecord(std::string_view text, FontRecord& font) {
    // The face is everything after the first "FONT=", cut to kFaceMax characters, and it is set
    // before the numbers are checked. formatFontRecord writes it after the seventeenth number,
    // where scanFields stops reading.
    const std::size_t at = text.find("FONT=");
    if (at != std::string_view::npos) {
        font.face.assign(text.substr(at + 5, FontRecord::kFaceMax));
    }
    std::uint32_t v[17];
    std::array<Field, 17> f{};
    for (std::size_t i = 0; i < 17; ++i) {
        f[i] = Field{F::Hex, &v[i]};
    }
    TextScanner s(text);
    if (scanFields(s, f, false) != 17) {
        return false;
    }
    // The words are taken as 32-bit patterns, so ffffffe0 gives a height of -32.
    font.height = static_cast<std::int32_t>(v[0]);
    font.width = static_cast<std::int32_t>(v[1]);
    font.escapement = static_cast<std::int32_t>(v[2]);
    font.orientation = static_cast<std::int32_t>(v[3]);
    font.weight = static_cast<std::int32_t>(v[4]);
    std::uint8_t* bytes[8] = {&font.italic,  &font.underline,     &font.strikeOut,
                              &font.charSet, &font.outPrecision,  &font.clipPrecision,
                              &font.quality, &font.pitchAndFamily};
    // Each byte field keeps only the low eight bits of its word, so 0x122 becomes 0x22.
    for (std::size_t i = 0; i < 8; ++i) {
        *bytes[i] = static_cast<std::uint8_t>(v[5 + i]);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        font.extra[i] = v[13 + i];
    }
    return true;
}

std::string formatFontRecord(const FontRecord& font) {
    // Signed fields go out as their unsigned bit pattern, so the hex reader takes them back; -32
    // goes out as the pattern 0xffffffe0.
    auto h = [](std::int32_t x) { return hex(static_cast<std::uint32_t>(x)); };
    std::string out =
        join({h(font.height), h(font.width), h(font.escapement), h(font.orientation),
              h(font.weight), hex(font.italic), hex(font.underline), hex(font.strikeOut),
              hex(font.charSet), hex(font.outPrecision), hex(font.clipPrecision), hex(font.quality),
              hex(font.pitchAndFamily), hex(font.extra[0]), hex(font.extra[1]), hex(font.extra[2]),
              hex(font.extra[3])});
    out += ",FONT=";
    out += font.face.substr(0, FontRecord::kFaceMax);
    return out;
}

namespace {

// A comma-separated list of exactly N hexadecimal words; `values` changes only on success.
template <std::size_t N>
bool parseHexWords(std::string_view text, std::array<std::uint32_t, N>& values) {
    std::array<std::uint32_t, N> v{};
    std::array<Field, N> f{};
    for (std::size_t i = 0; i < N; ++i) {
        f[i] = Field{F::Hex, &v[i]};
    }
    TextScanner s(text);
    // Text after the Nth word is not checked.
    if (scanFields(s, f, false) != N) {
        return false;
    }
    values = v;
    return true;
}

template <std::size_t N>
std::string formatHexWords(const std::array<std::uint32_t, N>& values) {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) {
            out.push_back(',');
        }
        out += hex(values[i]);
    }
    return out;
}

}  // namespace

bool parseLineAttributes(std::string_view text, LineAttributes& attr) {
    return parseHexWords(text, attr.values);
}

std::string formatLineAttributes(const LineAttributes& a) {
    return formatHexWords(a.values);
}

bool parseShapeAttributes(std::string_view text, ShapeAttributes& attr) {
    return parseHexWords(text, attr.values);
}

std::string formatShapeAttributes(const ShapeAttributes& a) {
    return formatHexWords(a.values);
}

ScaleRecord defaultScaleRecord(int index) {
    ScaleRecord r;
    // Only the name differs from a default ScaleRecord, for example "Scale 3".
    r.name = "Scale " + formatSigned(index);
    return r;
}

std::string defaultScaleText(int index) {
    // The twenty numbers spell out the ScaleRecord defaults in field order, the same values
    // defaultScaleRecord(index) holds.
    return "Scale " + formatSigned(index) +
           ",0,10,0.0,2,640,512,0,ff00,0,0,3,1.0,1.0,1,1.0,2,1,1.0,2,0";
}

bool parseScaleRecord(std::string_view text, ScaleRecord& record) {
    ScaleRecord r = record;
    TextScanner s(text);
    // With a leading comma the name is empty and the scanner stays on that comma, which scanFields
    // then takes as the one before the first number. Otherwise scanUntilComma reads the name,
    // bounded by kNameMax.
    const bool noName = !text.empty() && text.front() == ',';
    if (noName) {
        r.name.clear();
    } else if (!s.scanUntilComma(r.name, ScaleRecord::kNameMax)) {
        return false;
    }
    const std::array<Field, 20> f{{
        {F::Dec, &r.direction},
        {F::Dec, &r.barWidth},
        {F::Real, &r.barLength},
        {F::Dec, &r.barLengthUnit},
        {F::Dec, &r.positionX},
        {F::Dec, &r.positionY},
        {F::Dec, &r.divisions},
        {F::Hex, &r.lineColour},
        {F::Dec, &r.backgroundOn},
        {F::Hex, &r.backgroundColour},
        {F::Dec, &r.method},
        {F::Real, &r.objectiveMagnification},
        {F::Real, &r.intermediateMagnification},
        {F::Dec, &r.measuredPixels},
        {F::Real, &r.measuredLength},
        {F::Dec, &r.measuredLengthUnit},
        {F::Dec, &r.givenPixels},
        {F::Real, &r.givenLength},
        {F::Dec, &r.givenLengthUnit},
        {F::Dec, &r.barPixels},
    }};
    // All twenty numbers must be read; text after them is not checked.
    if (scanFields(s, f, true) != f.size()) {
        return false;
    }
    // Reals that scan as infinite or NaN reject the whole text, so the record keeps its old
    // values.
    for (double v : {r.barLength, r.objectiveMagnification, r.intermediateMagnification,
                     r.measuredLength, r.givenLength}) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    record = std::move(r);
    return true;
}

std::string formatScaleRecord(const ScaleRecord& r) {
    // The name is written as it stands; a comma in it would split the fields on reading back, and
    // isValidScaleName rejects such names.
    return join({r.name,
                 dec(r.direction),
                 dec(r.barWidth),
                 real(r.barLength),
                 dec(r.barLengthUnit),
                 dec(r.positionX),
                 dec(r.positionY),
                 dec(r.divisions),
                 hex(r.lineColour),
                 dec(r.backgroundOn),
                 hex(r.backgroundColour),
                 dec(r.method),
                 real(r.objectiveMagnification),
                 real(r.intermediateMagnification),
                 dec(r.measuredPixels),
                 real(r.measuredLength),
                 dec(r.measuredLengthUnit),
                 dec(r.givenPixels),
                 real(r.givenLength),
                 dec(r.givenLengthUnit),
                 dec(r.barPixels)});
}

bool isValidScaleName(std::string_view name) {
    // The view is built with length 4 so that the NUL byte is part of the set; built from the
    // literal alone, the set would end after the line break.
    return name.size() <= ScaleRecord::kNameMax &&
           name.find_first_of(std::string_view(",\r\n\0", 4)) == std::string_view::npos;
}

}  // namespace lumo
