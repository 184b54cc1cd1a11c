/*
 * Builds the --json report by joining strings. JsonText::beginRun opens the "saved" array, addShot
 * appends one object per saved shot, and endRun closes the array and adds the error member. They
 * must be called in that order for text() to hold one whole JSON object. jsonString and jsonRecord
 * turn single strings and picture records into the JSON text those objects use.
 */
#include "cli/json_text.h"

#include <cstdio>

namespace lumo {

namespace {

// Uses nine significant digits in %g form, so 0.000001234 becomes "1.234e-06", an exponent form
// that JSON accepts.
std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

}  // namespace

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Missing values become JSON null: an empty taken text, no exposure, and no calibration for
// metres_per_pixel. The exposure is written as its [numerator, denominator] pair, e.g. [1, 12],
// rather than as seconds.
std::string jsonRecord(const PictureRecord& r) {
    std::string out = "{\"origin\": " + jsonString(pictureOriginName(r.origin));
    out += ", \"taken\": " + (r.taken.empty() ? std::string("null") : jsonString(r.taken));
    if (r.exposure) {
        out += ", \"exposure\": [" + std::to_string(r.exposure->numerator) + ", " +
               std::to_string(r.exposure->denominator) + "]";
    } else {
        out += ", \"exposure\": null";
    }
    out += ", \"mode\": " + jsonString(r.fine ? "fine" : "quick");
    out += ", \"resize\": " + std::to_string(r.resizeCode);
    out += ", \"sensitivity\": " + std::to_string(r.sensitivity);
    out += ", \"retouched\": " + std::string(r.retouched ? "true" : "false");
    out += ", \"pixel_resolution\": " + jsonString(pixelResolutionText(r.calibration));
    if (r.calibration) {
        out += ", \"metres_per_pixel\": " + number(r.calibration->metresPerPixel);
    } else {
        out += ", \"metres_per_pixel\": null";
    }
    out += ", \"make\": " + jsonString(r.make) + ", \"model\": " + jsonString(r.model);
    return out + "}";
}

void JsonText::beginRun() {
    m_text = "{\"saved\": [";
    m_first = true;
}

void JsonText::addShot(const ShotResult& shot) {
    // m_first chooses the separator, so the first shot gets no leading comma and each later one
    // does.
    m_text += m_first ? "\n  " : ",\n  ";
    m_first = false;
    m_text += "{\"path\": " + jsonString(shot.savedPath) + ", \"thumbnail\": " +
              (shot.thumbnailPath.empty() ? std::string("null") : jsonString(shot.thumbnailPath)) +
              ", \"width\": " + std::to_string(shot.picture.width()) +
              ", \"height\": " + std::to_string(shot.picture.height()) +
              ", \"record\": " + jsonRecord(shot.record) + "}";
}

// A run with no shots closes the array as "[]". error.ok() is tested before aborted, so the
// "interrupted" member appears only for an error that is not ok; an interrupted run still reports
// a null error.
void JsonText::endRun(const HeadlessError& error) {
    m_text += m_first ? "]" : "\n]";
    if (error.ok()) {
        m_text += ", \"error\": null";
    } else if (error.aborted) {
        m_text += ", \"error\": null, \"interrupted\": true";
    } else {
        m_text += ", \"error\": {\"code\": " + std::to_string(error.code) +
                  ", \"sub_code\": " + std::to_string(error.subCode) +
                  ", \"message\": " + jsonString(error.message) + "}";
    }
    m_text += "}\n";
}

}  // namespace lumo
