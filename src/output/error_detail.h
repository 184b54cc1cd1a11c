#pragma once

// What the user reads after the system's own error message: the file concerned, the reason in
// plain words, and what to do. The system's message and code stay as they are; this follows
// them ("Image loading unsuccessful — /data/a.jpg: the picture data is damaged ...").

#include <string>

namespace lumo {

// The files an error may concern.
struct ErrorFiles {
    std::string loadPath;  // the picture being opened
    std::string savePath;  // the picture being saved
};

// Empty for codes that concern no file.
std::string errorDetail(int code, int subCode, const ErrorFiles& files);

}  // namespace lumo
