#pragma once

// The rule every decoder keeps: a picture or an error. A decode that reports success without a
// picture, or with one of no size, hands the caller nothing to show under an "opened" banner.

#include "imaging/codec_result.h"

namespace lumo::fuzz {

inline void requirePictureOrError(const DecodeResult& result) {
    if (result.ok() &&
        (result.image.isNull() || result.image.width() <= 0 || result.image.height() <= 0)) {
        __builtin_trap();
    }
}

}  // namespace lumo::fuzz
