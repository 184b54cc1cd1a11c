#pragma once

// What a second start of the program tells the running one over the per-user socket: come to
// the front, and the pictures given on its command line to open. One line per item, paths
// percent-encoded so that any byte of a file name survives, and a closing line so the receiver
// knows the message is whole.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

struct InstanceMessage {
    std::vector<std::string> files;  // absolute paths
};

// Longest message taken; a longer one is refused (a few thousand paths fit).
inline constexpr std::size_t kMaxInstanceMessage = 1 << 20;

std::string FormatInstanceMessage(const InstanceMessage& message);

// Complete: the message; nullopt while the closing line has not arrived yet. `refused` is set
// for text that is not a message (unknown line, bad encoding, a relative path, too long).
std::optional<InstanceMessage> ParseInstanceMessage(std::string_view text, bool& refused);

}  // namespace lumo
