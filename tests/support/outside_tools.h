#pragma once

// The outside tools tests read files back with (exiftool, exiv2, ImageJ): what a command prints
// and whether a tool is installed.

#include <cstdio>
#include <string>

namespace lumo::testing_support {

inline std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        ::pclose(pipe);
    }
    return output;
}

inline bool haveTool(const char* name) {
    return !commandOutput(std::string("command -v ") + name + " 2>/dev/null").empty();
}

}  // namespace lumo::testing_support
