#pragma once

// What the file information shows of one picture: its size and the day it was created.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace lumo {

struct FileFacts {
    std::uint64_t size = 0;
    // Seconds since the epoch: the birth time where the file system keeps one, otherwise the
    // last write time (for a saved picture the two are the same moment).
    std::time_t created = 0;
    bool birthTime = false;
};

// Nullopt when the file's status cannot be read.
std::optional<FileFacts> readFileFacts(const std::string& path);

// "%2.2f MB" of size / 1024 / 1024 above 1,048,575 bytes, else "%2.2f KB" of size / 1024.
std::string fileSizeText(std::uint64_t bytes);

// The local date as "Weekday, Month DD, YYYY" with English names (the program's language),
// whatever the user's locale; no time of day.
std::string creationDateText(std::time_t time);

// A number with `decimals` fixed decimals, right-aligned in `width` characters, independent of
// the locale (the printf "%W.Df" form).
std::string fixedText(double value, int width, int decimals);

}  // namespace lumo
