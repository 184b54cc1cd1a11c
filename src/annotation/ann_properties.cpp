/*
 * Builds the font record that each new property record starts with.
 */
#include "annotation/ann_properties.h"

namespace lumo {

FontRecord defaultObjectFont() {
    FontRecord f;
    f.height = -15;
    f.weight = 400;
    f.charSet = 128;
    f.outPrecision = 0;
    f.clipPrecision = 0;
    f.quality = 0;
    f.pitchAndFamily = 0x12;
    f.face =
        "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
    return f;
}

}  // namespace lumo
