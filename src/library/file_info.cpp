/*
 * Reads a file's size and creation time through statx and formats sizes, numbers and dates in
 * fixed English forms that do not depend on the locale.
 */
#include "library/file_info.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <charconv>

namespace lumo {

std::optional<FileFacts> readFileFacts(const std::string& path) {
    struct statx status {};
    if (path.empty() || ::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT,
                                STATX_SIZE | STATX_BTIME | STATX_MTIME, &status) != 0) {
        return std::nullopt;
    }
    FileFacts facts;
    facts.size = status.stx_size;
    // The kernel sets STATX_BTIME in the returned mask only when the file system reported a birth
    // time; otherwise the modification time is used.
    facts.birthTime = (status.stx_mask & STATX_BTIME) != 0;
    facts.created = static_cast<std::time_t>(facts.birthTime ? status.stx_btime.tv_sec
                                                             : status.stx_mtime.tv_sec);
    return facts;
}

std::string fixedText(double value, int width, int decimals) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    std::string text(buffer.data(), result.ptr);
    // Only pads on the left, never truncates, so width 2 has no effect on texts like "0.50".
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string fileSizeText(std::uint64_t bytes) {
    const double size = static_cast<double>(bytes);
    // 1,048,575 is one byte short of 1 MiB: exactly 1 MiB shows "1.00 MB", while 1,048,575 rounds
    // to "1024.00 KB".
    if (bytes > 1'048'575) {
        return fixedText(size / 1024 / 1024, 2, 2) + " MB";
    }
    return fixedText(size / 1024, 2, 2) + " KB";
}

std::string creationDateText(std::time_t time) {
    static constexpr std::array<const char*, 7> kDays = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static constexpr std::array<const char*, 12> kMonths = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    std::tm local{};
    // When the time cannot be converted, the text is empty.
    if (::localtime_r(&time, &local) == nullptr) {
        return {};
    }
    const int day = local.tm_mday;
    // The modulo keeps both indices inside the name tables; the day below is always two digits, so
    // 5 becomes "05".
    std::string text = kDays[static_cast<std::size_t>(local.tm_wday % 7)];
    text += ", ";
    text += kMonths[static_cast<std::size_t>(local.tm_mon % 12)];
    text += ' ';
    text += static_cast<char>('0' + day / 10);
    text += static_cast<char>('0' + day % 10);
    text += ", ";
    text += std::to_string(local.tm_year + 1900);
    return text;
}

}  // namespace lumo
