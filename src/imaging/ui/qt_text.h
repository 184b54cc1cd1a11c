#pragma once

// Texts of the core are UTF-8 std::strings; widgets take QString.

#include <QString>

#include <string_view>

namespace lumo {

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace lumo
