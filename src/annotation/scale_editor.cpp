/*
 * Edits a working copy of the scale calibration records. open copies the records and picks the
 * current one. Each setter writes one field of the current record through edit(), usually after
 * one of the input parsers has accepted it, and returns either a message or null. Most setters
 * then call recompute, which refreshes the derived bar pixel count and reports when the method's
 * inputs give no pixel size. The text getters format the current record for the dialog, scaling
 * pixel widths and counts by the save-resize factor r_.
 */
#include "annotation/scale_editor.h"

#include <algorithm>

#include "annotation/scale_calibration.h"
#include "annotation/scale_input.h"

namespace lumo {

void ScaleEditor::open(const Records& records, int select, double resizeFactor) {
    records_ = records;
    // An index out of range selects the first calibration instead.
    current_ = select >= 0 && select < kScaleCalibrations ? select : 0;
    setResizeFactor(resizeFactor);
}

void ScaleEditor::select(int index) {
    if (index >= 0 && index < kScaleCalibrations) {
        current_ = index;
    }
}

void ScaleEditor::setResizeFactor(double r) {
    // Any factor outside (0, 1] falls back to 1.0; NaN fails both comparisons and falls back as
    // well.
    r_ = r > 0.0 && r <= 1.0 ? r : 1.0;
}

template <typename Input, typename Field>
const char* ScaleEditor::take(const Input& input, Field& field) {
    // Rejected input leaves the field unchanged and returns the parser's message without
    // recomputing.
    if (!input.ok()) {
        return input.message;
    }
    field = *input.value;
    return recompute();
}

const char* ScaleEditor::rename(std::string_view name) {
    if (const char* problem = scaleNameProblem(name)) {
        return problem;
    }
    // The name has no part in the pixel size, so nothing is recomputed.
    edit().name = std::string(name);
    return nullptr;
}

const char* ScaleEditor::setBarLength(std::string_view text) {
    return take(barLengthInput(text), edit().barLength);
}

const char* ScaleEditor::setBarWidth(std::string_view text) {
    return take(barWidthInput(text, r_), edit().barWidth);
}

const char* ScaleEditor::setObjective(std::string_view text) {
    return take(magnificationInput(text), edit().objectiveMagnification);
}

const char* ScaleEditor::setIntermediate(std::string_view text) {
    return take(magnificationInput(text), edit().intermediateMagnification);
}

const char* ScaleEditor::setMeasuredLength(std::string_view text) {
    return take(lengthInput(text), edit().measuredLength);
}

const char* ScaleEditor::setGivenLength(std::string_view text) {
    return take(lengthInput(text), edit().givenLength);
}

const char* ScaleEditor::setGivenFinePixels(std::string_view text) {
    // The Fine and Quick entries both write the same givenPixels field; only their parsers differ.
    return take(fineGivenPixelsInput(text, r_), edit().givenPixels);
}

const char* ScaleEditor::setGivenQuickPixels(std::string_view text) {
    return take(quickGivenPixelsInput(text, r_), edit().givenPixels);
}

void ScaleEditor::setDirection(int direction) {
    if (direction == 0 || direction == 1) {
        edit().direction = direction;
    }
}

const char* ScaleEditor::setBarLengthUnit(int unit) {
    // An invalid unit is ignored, but recompute still runs and reports the record's current state.
    if (unit >= 0 && unit < kLengthUnitCount) {
        edit().barLengthUnit = unit;
    }
    return recompute();
}

void ScaleEditor::setDivisions(int divisions) {
    const auto& choices = divisionChoices();
    // Only the offered choices are accepted. Divisions do not change the pixel count, so there is
    // no recompute.
    if (std::find(choices.begin(), choices.end(), divisions) != choices.end()) {
        edit().divisions = divisions;
    }
}

const char* ScaleEditor::setMethod(int method) {
    if (method >= 0 && method <= 3) {
        // Method 3 takes the default branch in recompute and never yields a message.
        edit().method = method;
    }
    return recompute();
}

const char* ScaleEditor::setMeasuredUnit(int unit) {
    if (unit >= 0 && unit < kLengthUnitCount) {
        edit().measuredLengthUnit = unit;
    }
    return recompute();
}

const char* ScaleEditor::setGivenUnit(int unit) {
    if (unit >= 0 && unit < kLengthUnitCount) {
        edit().givenLengthUnit = unit;
    }
    return recompute();
}

void ScaleEditor::setLineColour(std::uint32_t colour) {
    // Only the low 24 bits, the 0x00bbggrr colour, are kept.
    edit().lineColour = colour & 0xffffffu;
}

void ScaleEditor::setBackground(bool on) {
    edit().backgroundOn = on ? 1 : 0;
}

void ScaleEditor::setBackgroundColour(std::uint32_t colour) {
    edit().backgroundColour = colour & 0xffffffu;
}

const char* ScaleEditor::setMeasuredLine(double length, bool finePicture) {
    edit().measuredPixels = measuredFinePixels(length, finePicture, r_);
    return recompute();
}

const char* ScaleEditor::recompute() {
    ScaleRecord& r = edit();
    // The bar pixel count is refreshed even when no pixel size results; in that case it becomes 0.
    updateScaleBarPixels(r);
    if (pixelSizeMetres(r)) {
        return nullptr;
    }
    switch (r.method) {
        case 0:
            return scale_message::kMagnification;
        case 1:
            return scale_message::kMeasured;
        case 2:
            return scale_message::kLength;
        default:
            return nullptr;
    }
}

std::string ScaleEditor::barLengthText() const {
    return scaleFixedText(record().barLength, 2, 4);
}

std::string ScaleEditor::barWidthText() const {
    // The width is shown in the saved picture's pixels: 20 at r 0.5 reads "  10".
    return scaleListText(scaleRoundHalfUp(record().barWidth * r_));
}

std::string ScaleEditor::objectiveText() const {
    return scaleDecimalText(record().objectiveMagnification);
}

std::string ScaleEditor::intermediateText() const {
    return scaleDecimalText(record().intermediateMagnification);
}

std::string ScaleEditor::measuredLengthText() const {
    // Three decimals, with no padding.
    return scaleFixedText(record().measuredLength, 3);
}

std::string ScaleEditor::givenLengthText() const {
    return scaleFixedText(record().givenLength, 3);
}

std::string ScaleEditor::measuredFineText() const {
    return finePixelCountText(record().measuredPixels, r_);
}

std::string ScaleEditor::measuredQuickText() const {
    return quickPixelCountText(record().measuredPixels, r_);
}

std::string ScaleEditor::givenFineText() const {
    return finePixelCountText(record().givenPixels, r_);
}

std::string ScaleEditor::givenQuickText() const {
    return quickPixelCountText(record().givenPixels, r_);
}

const std::array<double, 15>& ScaleEditor::objectiveChoices() {
    static constexpr std::array<double, 15> kChoices{0.5, 1,  1.25, 1.6, 1.82, 2,   5,  10,
                                                     20,  40, 60,   63,  100,  150, 200};
    return kChoices;
}

const std::array<double, 7>& ScaleEditor::intermediateChoices() {
    static constexpr std::array<double, 7> kChoices{0.35, 0.38, 0.45, 0.6, 0.63, 0.7, 1};
    return kChoices;
}

const std::array<int, 8>& ScaleEditor::barWidthChoices() {
    static constexpr std::array<int, 8> kChoices{1, 5, 10, 20, 40, 60, 80, 100};
    return kChoices;
}

const std::array<int, 6>& ScaleEditor::divisionChoices() {
    // These choices match the division counts that layoutScaleBar draws ticks for.
    static constexpr std::array<int, 6> kChoices{0, 1, 2, 4, 5, 10};
    return kChoices;
}

}  // namespace lumo
