/*
 * Builds and reads the text that a second start of the program sends to the running one. The text
 * is a "raise" line, then one "open " line per path, then a "done" line. encode keeps letters,
 * digits and /._-~ and writes every other byte as %XX in upper-case hex; decode accepts that
 * alphabet plus %XX in either case. ParseInstanceMessage can be called again and again on a
 * growing buffer: it gives nothing until the closing line arrives, and sets refused for text that
 * cannot become a message.
 */
#include "app/instance_message.h"

namespace lumo {
namespace {

constexpr std::string_view kRaise = "raise";
constexpr std::string_view kOpen = "open ";
constexpr std::string_view kDone = "done";

// decode also refuses any raw byte outside this set, so a literal space or a lone '%' in a path
// line refuses the whole message.
bool keptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '.' || c == '_' || c == '-' || c == '~';
}

// -1 marks a character that is not a hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Example: "/a b" becomes "/a%20b", because the space 0x20 splits into the nibbles 2 and 0.
std::string encode(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Reserves only the unescaped length; each escaped byte takes three characters.
    out.reserve(path.size());
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '%') {
            if (!keptAsIs(static_cast<unsigned char>(c))) {
                return std::nullopt;
            }
            out += c;
            continue;
        }
        // Reading past the end of the line counts as a bad digit, so a "%" or "%4" at the end of a
        // line is refused.
        const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        // "%00" is refused along with bad digits.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;  // a NUL byte is no part of a path
        }
        // Example: "%2F" gives 2*16+15 = 47, which is '/'.
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's ++i then steps past the last one.
        i += 2;
    }
    return out;
}

}  // namespace

std::string FormatInstanceMessage(const InstanceMessage& message) {
    // Example: files {"/x"} give "raise\nopen /x\ndone\n".
    std::string text(kRaise);
    text += '\n';
    for (const std::string& file : message.files) {
        text += kOpen;
        text += encode(file);
        text += '\n';
    }
    text += kDone;
    text += '\n';
    return text;
}

std::optional<InstanceMessage> ParseInstanceMessage(std::string_view text, bool& refused) {
    // Cleared first, so nullopt with refused still false means only that more text is needed.
    refused = false;
    // The size check covers the whole buffer before any line is read.
    if (text.size() > kMaxInstanceMessage) {
        refused = true;
        return std::nullopt;
    }
    InstanceMessage message;
    bool first = true;
    while (true) {
        // A final line without its newline counts as not yet arrived, not as refused.
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            return std::nullopt;  // the rest has not arrived yet
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            first = false;
            // The first line must be exactly "raise"; nothing may come before it.
            if (line != kRaise) {
                refused = true;
                return std::nullopt;
            }
            continue;
        }
        // "done" right after "raise" gives a message with no files.
        if (line == kDone) {
            // Bytes after the closing newline are refused rather than kept for another message.
            if (!text.empty()) {
                refused = true;  // nothing follows the closing line
                return std::nullopt;
            }
            return message;
        }
        if (line.substr(0, kOpen.size()) != kOpen) {
            refused = true;
            return std::nullopt;
        }
        std::optional<std::string> path = decode(line.substr(kOpen.size()));
        // Only absolute paths are taken: a decoded path that is empty or does not start with '/'
        // is refused.
        if (!path || path->empty() || path->front() != '/') {
            refused = true;
            return std::nullopt;
        }
        message.files.push_back(std::move(*path));
    }
}

}  // namespace lumo
