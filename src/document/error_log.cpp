/*
 * Keeps a bounded text log. append reads the current file, at most its last 1 MiB, into a queue of
 * lines, adds the new entry's lines, drops the oldest beyond kMaxLines and writes the whole text
 * back in one replace. formatEntry builds a single entry with a local-time stamp.
 */
#include "document/error_log.h"

#include <cerrno>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/atomic_file.h"

namespace lumo {
namespace {

// Only the tail of an overgrown log is read; the entries we keep are near its end.
constexpr std::streamoff kMaxReadBytes = 1 << 20;

}  // namespace

std::string ErrorLog::formatEntry(int code, int subCode, std::string_view message,
                                  std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[64];
    // A zero return means the stamp did not fit, so an empty stamp is used instead of unset bytes.
    if (std::strftime(stamp, sizeof stamp, "%Y/%m/%d.%H:%M:%S", &local) == 0) {
        stamp[0] = '\0';
    }
    char head[96];
    // Code 1 with sub-code 1 gives "001:0001 ", followed by the stamp and a space.
    std::snprintf(head, sizeof head, "%03d:%04d %s ", code, subCode, stamp);
    std::string entry(head);
    entry.append(message);
    entry.push_back('\n');
    return entry;
}

ErrorLog::Result ErrorLog::append(int code, int subCode, std::string_view message,
                                  std::time_t when) const {
    if (path_.empty()) {
        return Result::WriteError;
    }
    std::deque<std::string> lines;
    {
        std::ifstream in(path_, std::ios::binary);
        if (!in) {
            // A log that does not exist yet is simply empty; one we cannot open is an error.
            std::FILE* probe = std::fopen(path_.c_str(), "rb");
            // If fopen succeeds where the stream failed, the file is there but unreadable.
            // Otherwise fopen's errno separates a missing file (ENOENT, taken as an empty log)
            // from any other failure.
            if (probe != nullptr) {
                std::fclose(probe);
                return Result::ReadError;
            }
            if (errno != ENOENT) {
                return Result::ReadError;
            }
        } else {
            in.seekg(0, std::ios::end);
            const std::streamoff size = in.tellg();
            const bool partial = size > kMaxReadBytes;
            // A 3 MiB log is read from its 2 MiB mark, so only the last 1 MiB is scanned.
            in.seekg(partial ? size - kMaxReadBytes : 0, std::ios::beg);
            std::string line;
            bool first = true;
            while (std::getline(in, line)) {
                if (first && partial) {
                    first = false;
                    continue;  // the cut first line is a fragment
                }
                first = false;
                lines.push_back(std::move(line));
                // Trimming while reading holds at most kMaxLines + 1 lines, however long the file
                // is.
                if (lines.size() > kMaxLines) {
                    lines.pop_front();
                }
            }
        }
    }
    const std::string entry = formatEntry(code, subCode, message, when);
    std::size_t pos = 0;
    while (pos < entry.size()) {
        const std::size_t nl = entry.find('\n', pos);
        // The entry always ends in a newline, so nl is found on each pass; a message "a\nb" adds
        // two lines.
        lines.push_back(entry.substr(pos, nl - pos));
        pos = nl + 1;
    }
    while (lines.size() > kMaxLines) {
        lines.pop_front();
    }
    std::string out;
    for (const std::string& l : lines) {
        out += l;
        out.push_back('\n');
    }
    // The per-user settings folder may not exist before the first error.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
    }
    return writeTextFileAtomically(path_, out) ? Result::Ok : Result::WriteError;
}

}  // namespace lumo
