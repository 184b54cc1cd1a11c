/*
 * Test double for AnnPainter that records drawing instead of rendering it. Filled polygons,
 * outlines, polylines and text runs go into public vectors for tests to inspect. Each invert call
 * turns the figure into a string key of its kind and points, and toggle counts calls per key.
 * shownFeedback then reports how many keys have an odd count. textExtent gives every character a
 * fixed 8 by 16 cell.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "annotation/ann_painter.h"

namespace lumo {

// Records what the objects draw. Inverted figures are counted by their points, so a gesture
// that leaves no feedback behind has drawn each an even number of times.
class FakePainter : public AnnPainter {
public:
    struct Shape {
        std::vector<AnnPoint> points;
        int width = 0;
        AnnColour colour = 0;
        bool filled = false;
    };

    void fillPolygon(const std::vector<AnnPoint>& points, AnnColour colour) override {
        fills.push_back({points, 0, colour, true});
    }
    void polygon(const std::vector<AnnPoint>& points, int width, AnnColour line, bool filled,
                 AnnColour) override {
        // The last colour argument is dropped, so a Shape in polygons keeps only the line colour
        // and the filled flag.
        polygons.push_back({points, width, line, filled});
    }
    void polyline(const std::vector<AnnPoint>& points, int width, AnnColour line) override {
        polylines.push_back({points, width, line, false});
    }
    void text(const AnnTextRun& run) override { texts.push_back(run); }
    AnnSize textExtent(const FontRecord&, const std::string& text) override {
        // "abc" measures {24, 16}; an empty string is {0, 0}, so empty labels take no room.
        return {static_cast<int>(text.size()) * 8, text.empty() ? 0 : 16};
    }
    void invertOutline(const std::vector<AnnPoint>& points, bool closed, bool dotted) override {
        // Closed/open and dotted/solid are appended to the key, so the same points drawn with
        // other flags count as a different figure.
        toggle(key("outline", points) + (closed ? "c" : "o") + (dotted ? "d" : "s"));
    }
    // The half size is stored as a second pseudo-point {half, half}, so equal centres with
    // different sizes get different keys.
    void invertSquare(AnnPoint c, int half) override { toggle(key("square", {c, {half, half}})); }
    void invertCross(AnnPoint c, int half) override { toggle(key("cross", {c, {half, half}})); }

    // Inverted figures still shown.
    int shownFeedback() const {
        int n = 0;
        for (const auto& [k, v] : inverted) {
            // A key drawn twice adds 0 and one drawn three times adds 1, matching what inverting
            // does on screen.
            n += v % 2;
        }
        return n;
    }
    // Counts every invert call, including pairs that cancel, unlike shownFeedback.
    int invertCalls = 0;
    std::vector<Shape> fills, polygons, polylines;
    std::vector<AnnTextRun> texts;

private:
    static std::string key(const char* what, const std::vector<AnnPoint>& points) {
        std::string k = what;
        for (const AnnPoint& p : points) {
            k += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        }
        return k;
    }
    void toggle(const std::string& k) {
        ++inverted[k];
        ++invertCalls;
    }
    std::map<std::string, int> inverted;
};

}  // namespace lumo
