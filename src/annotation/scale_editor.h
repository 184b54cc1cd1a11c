#pragma once

// The scale dialog's working copy of the eight calibrations: the field rules, the texts it
// shows and the recomputation after every change. The dialog itself only shows and asks.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "annotation/pixel_size.h"
#include "document/setting_codecs.h"

namespace lumo {

inline constexpr int kScaleCalibrations = 8;

class ScaleEditor {
public:
    using Records = std::array<ScaleRecord, kScaleCalibrations>;

    // A copy of the document's calibrations; `select` outside 0-7 selects 0.
    void open(const Records& records, int select, double resizeFactor);
    const Records& records() const { return records_; }
    int current() const { return current_; }
    void select(int index);
    const ScaleRecord& record() const { return records_[static_cast<std::size_t>(current_)]; }

    // Save-resize factor r of the pictures to come.
    void setResizeFactor(double r);
    double resizeFactor() const { return r_; }

    // Each setter answers nullptr when the value was taken, else the message to show; a refused
    // value leaves the record as it was.
    const char* rename(std::string_view name);
    const char* setBarLength(std::string_view text);
    const char* setBarWidth(std::string_view text);
    const char* setObjective(std::string_view text);
    const char* setIntermediate(std::string_view text);
    const char* setMeasuredLength(std::string_view text);
    const char* setGivenLength(std::string_view text);
    const char* setGivenFinePixels(std::string_view text);
    const char* setGivenQuickPixels(std::string_view text);
    // Choices from lists: out-of-range values are ignored. Those the pixel size depends on
    // answer like recompute().
    void setDirection(int direction);
    void setDivisions(int divisions);
    const char* setBarLengthUnit(int unit);
    const char* setMethod(int method);
    const char* setMeasuredUnit(int unit);
    const char* setGivenUnit(int unit);
    void setLineColour(std::uint32_t colour);
    void setBackground(bool on);
    void setBackgroundColour(std::uint32_t colour);
    // A measuring line `length` pixels long on a Fine or Quick picture.
    const char* setMeasuredLine(double length, bool finePicture);

    // Recomputes the current calibration's bar length in pixels; the method's message when its
    // values give no pixel size (nullptr for None and for a valid calibration).
    const char* recompute();

    // Texts of the current calibration.
    std::string barLengthText() const;  // "%4.2f"
    std::string barWidthText() const;   // round(width x r), "%4d"
    std::string objectiveText() const;
    std::string intermediateText() const;
    std::string measuredLengthText() const;
    std::string givenLengthText() const;
    std::string measuredFineText() const;
    std::string measuredQuickText() const;
    std::string givenFineText() const;
    std::string givenQuickText() const;
    PixelSizeTexts pixelTexts() const { return pixelSizeTexts(record()); }

    // The lists the dialog offers.
    static const std::array<double, 15>& objectiveChoices();
    static const std::array<double, 7>& intermediateChoices();
    static const std::array<int, 8>& barWidthChoices();
    static const std::array<int, 6>& divisionChoices();

private:
    ScaleRecord& edit() { return records_[static_cast<std::size_t>(current_)]; }
    template <typename Input, typename Field>
    const char* take(const Input& input, Field& field);

    Records records_{};
    int current_ = 0;
    double r_ = 1.0;
};

}  // namespace lumo
