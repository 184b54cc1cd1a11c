/*
 * Formats the strip's texts: the status line with the numbered range, a preview's name cut to its
 * last 15 UTF-8 characters, and the size field from a mode text.
 */
#include "library/thumbnail_texts.h"

#include <cstdio>
#include <vector>

namespace lumo {

std::string thumbnailStatusText(int count, int first, int page, int checked) {
    const int n = count < 0 ? 0 : count;
    char text[96];
    // With none or one picture there is no range; with none the first number is shown as 0.
    if (n < 2) {
        std::snprintf(text, sizeof text, "%3d     / %3d  Check:%3d", n <= 0 ? 0 : first + 1, n,
                      checked);
    } else if (n < page) {
        std::snprintf(text, sizeof text, "%3d-%3d / %3d  Check:%3d", first + 1, n + first, n,
                      checked);
    } else {
        // A full page: the pictures at indices first to first + page - 1 carry numbers n - first -
        // page + 1 to n - first. With n 20, first 0 and page 5 this gives " 16- 20 /  20".
        std::snprintf(text, sizeof text, "%3d-%3d / %3d  Check:%3d", n - first - page + 1,
                      n - first, n, checked);
    }
    return text;
}

std::string thumbnailTopLabel(std::string_view baseName) {
    // Start offsets of the characters (continuation bytes 10xxxxxx do not start one).
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < baseName.size(); ++i) {
        // Every byte that is not a continuation byte starts a character, so starts holds one
        // offset per character.
        if ((static_cast<unsigned char>(baseName[i]) & 0xC0) != 0x80) {
            starts.push_back(i);
        }
    }
    if (starts.size() < 16) {
        return std::string(baseName);
    }
    // starts[size - 15] is the start of the 15th character from the end; with 16 characters the
    // first one is dropped.
    return std::string(baseName.substr(starts[starts.size() - 15]));
}

std::string modeTextSecondField(std::string_view modeText) {
    std::size_t at = 0;
    // Each pass finds one bracket pair and resumes after its ']'. A missing '[' or ']' before the
    // second pair gives empty text. "[][640x48]" gives "640x48".
    for (int field = 0; field < 2; ++field) {
        const auto open = modeText.find('[', at);
        if (open == std::string_view::npos) {
            return {};
        }
        const auto close = modeText.find(']', open + 1);
        if (close == std::string_view::npos) {
            return {};
        }
        if (field == 1) {
            return std::string(modeText.substr(open + 1, close - open - 1));
        }
        at = close + 1;
    }
    return {};
}

}  // namespace lumo
