/*
 * Keeps a setting file as its original lines, so that reading and writing keys leaves all other
 * text as it was. load() or parse() splits the bytes into lines, each with its own line end.
 * index() then maps each lower-cased section-and-key pair to the line of its first match, and each
 * section to the line after which new keys go. Reads parse the indexed line again on every call.
 * New keys and sections are held as lines appended to an anchor line, and serialize() writes them
 * back directly after it.
 */
#include "document/ini_file.h"

#include <fstream>
#include <iterator>

#include "base/atomic_file.h"
#include "document/number_text.h"

namespace lumo {
namespace {

// Line feeds are not listed because parse() has already split on them; a stray CR inside a line is
// trimmed here.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Only a matching pair is removed, of either quote kind: "a" and 'a' both give a, but "a' and a
// lone " stay as they are.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// What a line of the file holds, as the reader sees it.
struct LineMeaning {
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // trimmed, quotes still on
};

// A trimmed line starting with '[' is a section even without a closing bracket, and the name then
// runs to the end. Otherwise the first '=' splits key from value, so a=b=c gives key a and value
// b=c.
LineMeaning classify(std::string_view content) {
    LineMeaning m;
    const std::string_view t = trim(content);
    if (t.empty()) {
        return m;
    }
    if (t.front() == '[') {
        std::string_view name = t.substr(1);
        const std::size_t close = name.find(']');
        if (close != std::string_view::npos) {
            name = name.substr(0, close);
        }
        m.kind = LineMeaning::Section;
        m.name = trim(name);
        return m;
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
        return m;
    }
    m.kind = LineMeaning::Key;
    m.name = trim(t.substr(0, eq));
    m.value = trim(t.substr(eq + 1));
    return m;
}

}  // namespace

// Cuts at the first NUL (the whole text when there is none) and turns every CR and LF into a
// blank.
std::string IniFile::singleLine(std::string_view value) {
    const std::size_t nul = value.find('\0');
    std::string out(value.substr(0, nul));
    for (char& c : out) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return out;
}

// The NUL between the parts keeps apart pairs that would otherwise join to the same text, such as
// section ab with key c and section a with key bc.
std::string IniFile::indexKey(std::string_view section, std::string_view key) {
    std::string k = lower(section);
    k.push_back('\0');
    k += lower(key);
    return k;
}

bool IniFile::load(const std::string& path) {
    // Everything is cleared first, so each early return below leaves an empty, unmodified model.
    lines_.clear();
    keys_.clear();
    sections_.clear();
    modified_ = false;
    oversized_ = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string bytes;
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        bytes.append(buf, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxFileBytes) {
            oversized_ = true;
            return false;
        }
    }
    parse(bytes);
    return true;
}

void IniFile::parse(std::string_view bytes) {
    lines_.clear();
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t nl = bytes.find('\n', pos);
        Line line;
        // The last piece has no line feed, so its eol stays empty and serialize() adds no line
        // end. A file that ends in a line feed makes no extra empty line, because the loop stops
        // at the end of the bytes.
        if (nl == std::string_view::npos) {
            line.content.assign(bytes.substr(pos));
            pos = bytes.size();
        } else {
            std::size_t end = nl;
            if (end > pos && bytes[end - 1] == '\r') {
                --end;
            }
            line.content.assign(bytes.substr(pos, end - pos));
            line.eol = end < nl ? "\r\n" : "\n";
            pos = nl + 1;
        }
        lines_.push_back(std::move(line));
    }
    modified_ = false;
    index();
}

void IniFile::index() {
    keys_.clear();
    sections_.clear();
    // Keys that come before the first section header belong to no section and are not indexed.
    bool inSection = false;
    bool firstOccurrence = false;
    std::string current;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const LineMeaning m = classify(lines_[i].content);
        if (m.kind == LineMeaning::Section) {
            inSection = true;
            current = lower(m.name);
            // emplace keeps the first line of a repeated section, so keys in later blocks with the
            // same name never move its anchor.
            firstOccurrence = sections_.emplace(current, i).second;
        } else if (m.kind == LineMeaning::Key && inSection) {
            std::string k = current;
            k.push_back('\0');
            k += lower(m.name);
            keys_.emplace(std::move(k), Location{i, -1});
            if (firstOccurrence) {
                // The anchor moves to each key line of the section's first block and ends on its
                // last key, so a new key is written directly after that key.
                sections_[current] = i;
            }
        }
    }
}

const std::string* IniFile::valueLine(const Location& at) const {
    const Line& line = lines_[at.line];
    return at.appended < 0 ? &line.content : &line.appended[static_cast<std::size_t>(at.appended)];
}

std::string& IniFile::mutableLine(const Location& at) {
    Line& line = lines_[at.line];
    return at.appended < 0 ? line.content : line.appended[static_cast<std::size_t>(at.appended)];
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const {
    const auto it = keys_.find(indexKey(section, key));
    if (it == keys_.end()) {
        return std::nullopt;
    }
    // The stored line is the only copy of the value: it is classified again on every read, so a
    // line rewritten by writeString() reads back like one from the file.
    const LineMeaning m = classify(*valueLine(it->second));
    return std::string(unquote(m.value));
}

std::string IniFile::getString(std::string_view section, std::string_view key,
                               std::string_view defaultText, std::size_t bufferSize) const {
    // A zero-sized buffer returns nothing, not even the default.
    if (bufferSize == 0) {
        return std::string();
    }
    std::optional<std::string> value = find(section, key);
    std::string out = value ? std::move(*value) : std::string(trim(defaultText));
    if (out.size() > bufferSize - 1) {
        out.resize(bufferSize - 1);
    }
    return out;
}

std::uint32_t IniFile::getInt(std::string_view section, std::string_view key,
                              std::uint32_t defaultValue) const {
    const std::optional<std::string> value = find(section, key);
    // A key that is present but has an empty value counts as absent here, while getString()
    // returns the empty text.
    if (!value || value->empty()) {
        return defaultValue;
    }
    return parseProfileInt(*value);
}

bool IniFile::hasSection(std::string_view section) const {
    return sections_.count(lower(section)) != 0;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string sec = singleLine(section);
    const std::string k = singleLine(key);
    const std::string text = k + "=" + singleLine(value);
    const std::string ik = indexKey(sec, k);
    modified_ = true;
    if (const auto it = keys_.find(ik); it != keys_.end()) {
        // The existing line is replaced whole by key=value, so its former spacing and quotes are
        // lost.
        mutableLine(it->second) = text;
        return;
    }
    const std::string lsec = lower(sec);
    auto sit = sections_.find(lsec);
    if (sit == sections_.end()) {
        // A last line without a line end gets CRLF, so the new header starts on its own line.
        if (!lines_.empty() && lines_.back().eol.empty()) {
            lines_.back().eol = "\r\n";
        }
        lines_.push_back(Line{"[" + sec + "]", "\r\n", {}});
        sit = sections_.emplace(lsec, lines_.size() - 1).first;
    }
    Line& anchor = lines_[sit->second];
    anchor.appended.push_back(text);
    // Locations are indices, so they stay valid when lines_ or an appended list grows.
    keys_.emplace(ik,
                  Location{sit->second, static_cast<std::ptrdiff_t>(anchor.appended.size() - 1)});
}

std::string IniFile::serialize() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.content;
        // A line with no line end of its own still needs one before its appended lines, or the
        // first of them would join it.
        out += (line.eol.empty() && !line.appended.empty()) ? std::string("\r\n") : line.eol;
        for (const std::string& a : line.appended) {
            out += a;
            out += "\r\n";
        }
    }
    return out;
}

bool IniFile::save(const std::string& path) const {
    return writeTextFileAtomically(path, serialize());
}

}  // namespace lumo
