#pragma once

// Why a setting file cannot be read. A setting file that is missing or unreadable must never
// stand in for the user's settings: its reason is reported and the settings in force stay.

#include <string>

namespace lumo {

// Empty when the file can be read; otherwise the reason in a few words ("the file does not
// exist", "permission denied", ...).
std::string settingFileProblem(const std::string& path);

// "<what failed> — <path>: <reason>." followed by what the user can do.
std::string settingFileMessage(const std::string& path, const std::string& reason,
                               const std::string& remedy);

}  // namespace lumo
