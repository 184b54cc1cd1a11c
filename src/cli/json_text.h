#pragma once

// The --json report of lumo-capture: the saved files with their records, then the error.

#include <string>

#include "app/headless_capture.h"

namespace lumo {

// A JSON string literal of `text` (quotes included); bytes below 0x20 are escaped.
std::string jsonString(const std::string& text);
// The record as a JSON object.
std::string jsonRecord(const PictureRecord& record);

class JsonText {
public:
    void beginRun();
    void addShot(const ShotResult& shot);
    void endRun(const HeadlessError& error);
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
    bool m_first = true;
};

}  // namespace lumo
