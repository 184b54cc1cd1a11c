/*
 * Writes and reads the numeric text of setting files without locale-dependent C routines. The
 * format functions build text with std::to_chars into stack buffers. TextScanner walks one
 * string_view with a single cursor; callers chain its scans and literal checks in field order, and
 * each failed scan restores the cursor. parseProfileInt is a separate one-shot reader that never
 * fails.
 */
#include "document/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace lumo {
namespace {

// The same six characters isspace accepts in the C locale, tested directly so no locale is
// consulted.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string formatUnsigned(std::uint32_t value) {
    // 16 characters hold the longest result, ten digits for the largest uint32 or eleven with sign
    // for the smallest int32, so these to_chars calls cannot run out of room.
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string formatSigned(std::int32_t value) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string formatHex(std::uint32_t value) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value, 16);
    return std::string(buf, res.ptr);
}

std::string formatFixed6(double value) {
    // 400 characters fit the largest finite double in fixed form: about 309 integer digits plus
    // sign, point and six decimals.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    if (res.ec != std::errc()) {
        return "0.000000";
    }
    return std::string(buf, res.ptr);
}

void TextScanner::skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) {
        ++pos_;
    }
}

bool TextScanner::skipBlanksAndSign() {
    skipBlanks();
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
        return text_[pos_++] == '-';
    }
    return false;
}

bool TextScanner::scanDecimal(std::int32_t& out) {
    // start is taken before the blanks and sign, so a failed scan gives them back too.
    const std::size_t start = pos_;
    const bool negative = skipBlanksAndSign();
    std::uint32_t value = 0;
    std::size_t digits = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
        value = value * 10u + static_cast<std::uint32_t>(text_[pos_] - '0');
        ++pos_;
        ++digits;
    }
    if (digits == 0) {
        pos_ = start;
        return false;
    }
    if (negative) {
        // Negation and the cast work modulo 2^32: "-5" accumulates 5 and yields -5, and
        // "4294967296" wraps to 0.
        value = 0u - value;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

bool TextScanner::scanHex(std::uint32_t& out) {
    const std::size_t start = pos_;
    const bool negative = skipBlanksAndSign();
    // The 0x prefix is skipped only when a hex digit follows; for "0xg" the scan reads the 0,
    // stops at the x and returns 0.
    if (pos_ + 2 < text_.size() && text_[pos_] == '0' &&
        (text_[pos_ + 1] == 'x' || text_[pos_ + 1] == 'X') && hexDigit(text_[pos_ + 2]) >= 0) {
        pos_ += 2;
    }
    std::uint32_t value = 0;
    std::size_t digits = 0;
    while (pos_ < text_.size() && hexDigit(text_[pos_]) >= 0) {
        value = value * 16u + static_cast<std::uint32_t>(hexDigit(text_[pos_]));
        ++pos_;
        ++digits;
    }
    if (digits == 0) {
        pos_ = start;
        return false;
    }
    out = negative ? 0u - value : value;
    return true;
}

bool TextScanner::scanReal(double& out) {
    const std::size_t start = pos_;
    const bool negative = skipBlanksAndSign();
    // A second sign is refused because from_chars would accept a leading minus itself, letting
    // "--5" through.
    if (pos_ >= text_.size() || text_[pos_] == '+' || text_[pos_] == '-') {
        pos_ = start;
        return false;
    }
    double value = 0.0;
    const char* first = text_.data() + pos_;
    const char* last = text_.data() + text_.size();
    auto res = std::from_chars(first, last, value, std::chars_format::general);
    if (res.ec != std::errc()) {
        pos_ = start;
        return false;
    }
    pos_ += static_cast<std::size_t>(res.ptr - first);
    out = negative ? -value : value;
    return true;
}

bool TextScanner::scanUntilComma(std::string& out, std::size_t maxLength) {
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != ',') {
        ++end;
    }
    if (end == pos_) {
        return false;
    }
    // Text beyond maxLength is dropped, not left for the next scan: the cursor still moves to the
    // comma, which stays unconsumed.
    out.assign(text_.substr(pos_, std::min(end - pos_, maxLength)));
    pos_ = end;
    return true;
}

bool TextScanner::literal(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
        ++pos_;
        return true;
    }
    return false;
}

// Unlike the scanner this never fails: "12abc" gives 12, empty text gives 0, and "-0x10" gives 16
// negated modulo 2^32, 4294967280.
std::uint32_t parseProfileInt(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::uint32_t value = 0;
    // Here the prefix is taken even without a hex digit after it, so "0x" and "0xg" both give 0.
    if (pos + 1 < text.size() && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        pos += 2;
        while (pos < text.size() && hexDigit(text[pos]) >= 0) {
            value = value * 16u + static_cast<std::uint32_t>(hexDigit(text[pos]));
            ++pos;
        }
    } else {
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10u + static_cast<std::uint32_t>(text[pos] - '0');
            ++pos;
        }
    }
    return negative ? 0u - value : value;
}

}  // namespace lumo
