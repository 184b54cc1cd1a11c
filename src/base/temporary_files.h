#pragma once

// The names of the atomic writer's temporary files and the sweep of those left behind. A file
// system without unnamed files gets a dot-file beside the target, ".<name>.XXXXXX"; a crash
// during the write leaves it there, so the program removes old ones from its picture folder.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

// The mkostemp pattern of the temporary file for a target named `name`.
std::string temporaryNamePattern(std::string_view name);
// A temporary name for `name` with its six characters taken from `random`.
std::string temporaryNameFor(std::string_view name, std::uint32_t random);
// Whether a directory entry is a temporary file of a picture or thumbnail.
bool isPictureTemporaryName(std::string_view entry);

// Removes the regular files of `folder` named as temporary files of pictures and last modified
// more than `age` ago; returns how many went. Nothing else is touched, and errors are ignored.
int removeStaleTemporaryFiles(const std::string& folder,
                              std::chrono::seconds age = std::chrono::hours(24));

// Test seam: false makes every writer use the dot-file, as on a file system without unnamed
// files.
void allowUnnamedTemporaryFiles(bool allowed);

}  // namespace lumo
