#pragma once

// The caption font of printed layouts as the print-type dialog describes it, and the size and
// colour the pages draw it with.

#include <cstdint>
#include <string>

#include "document/setting_codecs.h"

namespace lumo {

// "<face> [ANSI]" and so on by character set; the face alone for a set without a name.
std::string printFontFaceLine(const FontRecord& font);
// "     Size  : <n> points", n the size captions are printed at (printFontPoints), to a tenth.
std::string printFontSizeLine(const FontRecord& font, int sizeTenths);
// "     Style : Regular" and so on by weight (to the nearest hundred), then " Italic".
std::string printFontStyleLine(const FontRecord& font);

// The size captions are drawn at. The record's height is what the font dialog chose in screen
// pixels (96 per inch), so it is taken first; a record without one falls back to the dialog's
// size; when the height is the dialog's size rounded to pixels, that size is the exact one. Kept
// between 1 and 400 points.
double printFontPoints(const FontRecord& font, int sizeTenths);
// The record's height and the dialog's size for a chosen point size, as the font dialog sets them.
void setPrintFontPoints(FontRecord& font, int& sizeTenths, double points);

// The text colour, kept as 0x00bbggrr in the record's first further value.
std::uint32_t printFontColour(const FontRecord& font);
void setPrintFontColour(FontRecord& font, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace lumo
