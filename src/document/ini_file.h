#pragma once

// The INI engine behind every setting file. Reading follows the private-profile rules the
// stored files were written for: section and key names compare case-insensitively (ASCII),
// the first matching key wins, lines and values are trimmed, a value enclosed in matching
// quotes loses them, a result is cut to the caller's buffer, integers read as unsigned 32-bit
// with wrap-around, and a line without '=' holds no key. Writing changes the file model only:
// an existing key's line is rewritten in place, a new key joins the end of its section, a new
// section goes to the end of the file, and every other byte of the file stays as it was.
// save() then writes the model once, atomically, with CRLF line ends on new lines.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumo {

class IniFile {
public:
    // Files beyond this size are not setting files; they load as empty.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    // The buffer of a profile string read: at most 254 characters come back.
    static constexpr std::size_t kProfileBuffer = 255;

    IniFile() = default;

    // Reads the file into the model. A missing, unreadable or oversized file gives an empty
    // model and false; nothing about the file's content can make loading fail otherwise.
    bool load(const std::string& path);
    void parse(std::string_view bytes);

    // Writes the model to the path atomically (temporary file + rename).
    bool save(const std::string& path) const;
    std::string serialize() const;

    // The value of the first matching key, trimmed and unquoted; nullopt when absent.
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    // The value cut to bufferSize - 1 characters, or the default (cut the same way) when
    // the key is absent.
    std::string getString(std::string_view section, std::string_view key,
                          std::string_view defaultText,
                          std::size_t bufferSize = kProfileBuffer) const;
    // The value as an unsigned 32-bit integer (wrap-around); the default when the key is
    // absent or its value empty; 0 when the value holds no digits.
    std::uint32_t getInt(std::string_view section, std::string_view key,
                         std::uint32_t defaultValue) const;
    bool hasSection(std::string_view section) const;

    // Sets a key. Line breaks in the value become blanks and a NUL ends it, so a value always
    // stays on its one line.
    void writeString(std::string_view section, std::string_view key, std::string_view value);

    bool modified() const { return modified_; }
    bool wasOversized() const { return oversized_; }

    // The text a value is stored as: NUL ends it, line breaks become blanks.
    static std::string singleLine(std::string_view value);

private:
    struct Location {
        std::size_t line;
        std::ptrdiff_t appended;  // -1: the line itself, else index into its appended lines
    };
    struct Line {
        std::string content;                // without its line end
        std::string eol;                    // "\r\n", "\n", "\r" or "" on a last line without one
        std::vector<std::string> appended;  // lines added after this one, written with CRLF
    };

    static std::string indexKey(std::string_view section, std::string_view key);
    void index();
    const std::string* valueLine(const Location& at) const;
    std::string& mutableLine(const Location& at);

    std::vector<Line> lines_;
    std::unordered_map<std::string, Location> keys_;         // first match of section+key
    std::unordered_map<std::string, std::size_t> sections_;  // where a new key of it goes
    bool modified_ = false;
    bool oversized_ = false;
};

}  // namespace lumo
