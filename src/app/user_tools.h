#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumo {

// A program the user starts from the Option menu, with the current picture or the image folder
// as arguments.
struct UserTool {
    std::string title;
    std::string command;
    std::string arguments;
    std::string directory;
    bool operator==(const UserTool&) const = default;
};

// What to start: the program and its arguments, each one argv entry (no shell runs it).
struct ToolInvocation {
    std::string program;
    std::vector<std::string> arguments;
    std::string directory;
};

class UserToolList {
public:
    static constexpr std::size_t kMaxTools = 9;
    static constexpr std::size_t kMaxFieldLength = 1024;
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    const std::vector<UserTool>& tools() const { return tools_; }
    bool add(const UserTool& tool);  // false when the list is full
    void remove(std::size_t index);
    void moveUp(std::size_t index);
    void moveDown(std::size_t index);
    void set(std::size_t index, const UserTool& tool);
    bool empty() const { return tools_.empty(); }

    // The tool file's text form, and its bounded reader: at most nine tools and fields of
    // bounded length; anything else in the file is ignored.
    std::string serialize() const;
    static UserToolList parse(const std::string& text);

    // Loads the file when it exists (a missing or unreadable file gives an empty list).
    static UserToolList load(const std::string& path);
    // Writes the list atomically, or deletes the file when the list is empty.
    bool store(const std::string& path) const;

private:
    std::vector<UserTool> tools_;
};

// Splits the argument text into argv entries (whitespace separates, double quotes group) and
// replaces "%F" by the picture file and "%L" by the image folder inside each entry, so a path
// with spaces stays one argument; "%L" is also replaced in the initial folder.
ToolInvocation prepareInvocation(const UserTool& tool, const std::string& pictureFile,
                                 const std::string& imageFolder);

}  // namespace lumo
