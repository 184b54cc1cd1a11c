/*
 * Keeps a bounded user-tool list and reads and writes it as a line-based text file with one [Tool]
 * section per tool. It also turns a tool into a program, an argument vector and a folder for
 * starting it. Fields are cut to kMaxFieldLength on both reading and writing. On writing, line
 * breaks become spaces so each field stays on one line.
 */
#include "app/user_tools.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/atomic_file.h"

namespace lumo {
namespace {

constexpr const char* kHeader = "LumoUserTools 1";

std::string replaceAll(std::string text, const std::string& token, const std::string& value) {
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
    return text;
}

std::string bounded(std::string value) {
    if (value.size() > UserToolList::kMaxFieldLength) {
        value.resize(UserToolList::kMaxFieldLength);
    }
    return value;
}

// Tool fields are single lines in the file: line breaks become spaces.
std::string oneLine(const std::string& value) {
    std::string out = bounded(value);
    for (char& c : out) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return out;
}

}  // namespace

bool UserToolList::add(const UserTool& tool) {
    if (tools_.size() >= kMaxTools) {
        return false;
    }
    tools_.push_back(tool);
    return true;
}

void UserToolList::remove(std::size_t index) {
    if (index < tools_.size()) {
        tools_.erase(tools_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void UserToolList::moveUp(std::size_t index) {
    if (index > 0 && index < tools_.size()) {
        std::swap(tools_[index - 1], tools_[index]);
    }
}

void UserToolList::moveDown(std::size_t index) {
    if (index + 1 < tools_.size()) {
        std::swap(tools_[index], tools_[index + 1]);
    }
}

void UserToolList::set(std::size_t index, const UserTool& tool) {
    if (index < tools_.size()) {
        tools_[index] = tool;
    }
}

std::string UserToolList::serialize() const {
    std::ostringstream out;
    out << kHeader << "\n";
    for (const UserTool& tool : tools_) {
        out << "[Tool]\n";
        out << "Title=" << oneLine(tool.title) << "\n";
        out << "Command=" << oneLine(tool.command) << "\n";
        out << "Arguments=" << oneLine(tool.arguments) << "\n";
        out << "Directory=" << oneLine(tool.directory) << "\n";
    }
    return out.str();
}

UserToolList UserToolList::parse(const std::string& text) {
    UserToolList list;
    std::istringstream in(text.substr(0, kMaxFileBytes));
    std::string line;
    // Text past kMaxFileBytes is ignored. The header line only has to start with kHeader, so a
    // trailing '\r' there does not matter; any other first line gives an empty list.
    if (!std::getline(in, line) || line.rfind(kHeader, 0) != 0) {
        return list;
    }
    UserTool* current = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "[Tool]") {
            // A section past the ninth ends the reading, and every later line is ignored.
            if (list.tools_.size() >= kMaxTools) {
                break;
            }
            list.tools_.emplace_back();
            current = &list.tools_.back();
            continue;
        }
        const std::size_t eq = line.find('=');
        // Lines before the first [Tool] and lines without '=' are skipped. The value is everything
        // after the first '=', so it may itself contain '='. A repeated key keeps its last value,
        // and unknown keys are dropped.
        if (current == nullptr || eq == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, eq);
        std::string value = bounded(line.substr(eq + 1));
        if (key == "Title") {
            current->title = std::move(value);
        } else if (key == "Command") {
            current->command = std::move(value);
        } else if (key == "Arguments") {
            current->arguments = std::move(value);
        } else if (key == "Directory") {
            current->directory = std::move(value);
        }
    }
    return list;
}

UserToolList UserToolList::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::string text;
    text.resize(kMaxFileBytes);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // gcount is the number of bytes actually read, so a shorter file shrinks the buffer to its
    // length.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return parse(text);
}

bool UserToolList::store(const std::string& path) const {
    // An empty list is stored by removing the file; the result is true when no file remains,
    // including when there was none.
    if (tools_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return !std::filesystem::exists(path, ignored);
    }
    return writeTextFileAtomically(path, serialize());
}

ToolInvocation prepareInvocation(const UserTool& tool, const std::string& pictureFile,
                                 const std::string& imageFolder) {
    ToolInvocation call;
    call.program = tool.command;
    call.directory = replaceAll(tool.directory, "%L", imageFolder);
    std::string current;
    bool inQuotes = false;
    bool haveToken = false;
    auto flush = [&] {
        if (haveToken) {
            call.arguments.push_back(
                replaceAll(replaceAll(current, "%F", pictureFile), "%L", imageFolder));
        }
        current.clear();
        haveToken = false;
    };
    // Example: the arguments -q "%F" out with picture "/img/a b.jpg" give three entries: -q,
    // /img/a b.jpg and out. Placeholders are replaced after splitting, so the space in the path
    // does not split it. A pair of quotes alone yields one empty entry, while repeated whitespace
    // yields none.
    for (char c : tool.arguments) {
        if (c == '"') {
            inQuotes = !inQuotes;
            haveToken = true;
        } else if (!inQuotes && (c == ' ' || c == '\t')) {
            flush();
        } else {
            current += c;
            haveToken = true;
        }
    }
    flush();
    return call;
}

}  // namespace lumo
