#pragma once

// Locale-independent number text for setting files: the printf/scanf forms the files use,
// written and read without the C library's locale-dependent routines.

#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

std::string formatUnsigned(std::uint32_t value);  // "%u"
std::string formatSigned(std::int32_t value);     // "%d"
std::string formatHex(std::uint32_t value);       // "%x" (lower case, no prefix)
std::string formatFixed6(double value);           // "%f": six decimals, half-up digits

// A cursor over a text that mimics scanf conversions. Each scan returns false and leaves the
// cursor where it was when the conversion fails.
class TextScanner {
public:
    explicit TextScanner(std::string_view text) : text_(text) {}

    bool scanDecimal(std::int32_t& out);  // "%d": blanks, sign, digits; wraps to 32 bits
    bool scanHex(std::uint32_t& out);     // "%x": blanks, sign, optional 0x, hex digits
    bool scanReal(double& out);           // "%lf"
    // "%[^,]": one or more characters up to a comma; at most maxLength are kept.
    bool scanUntilComma(std::string& out, std::size_t maxLength);
    bool literal(char c);  // one exact character (no blank skipping, as in scanf)

    std::size_t position() const { return pos_; }
    bool atEnd() const { return pos_ >= text_.size(); }

private:
    void skipBlanks();
    // Skips blanks and one optional sign; true for a minus.
    bool skipBlanksAndSign();
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Integer value of a profile entry: blanks, sign, then decimal digits or a 0x hex number,
// accumulated as unsigned 32-bit with wrap-around; a text without digits gives 0.
std::uint32_t parseProfileInt(std::string_view text);

}  // namespace lumo
