#pragma once

// The rolling error log: one entry per reported error, the newest 100 lines kept.

#include <ctime>
#include <string>
#include <string_view>

namespace lumo {

class ErrorLog {
public:
    static constexpr std::size_t kMaxLines = 100;
    enum class Result { Ok, ReadError, WriteError };

    explicit ErrorLog(std::string path) : path_(std::move(path)) {}

    // Appends "%03d:%04d <local time> <message>\n" and keeps the newest kMaxLines lines of the
    // file. A message with line breaks spans several lines. The file is replaced atomically.
    Result append(int code, int subCode, std::string_view message, std::time_t when) const;

    static std::string formatEntry(int code, int subCode, std::string_view message,
                                   std::time_t when);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace lumo
