#pragma once

// The file output (component 302): saves the buffer's picture to the document's save path with
// the document's format and quality, writes its thumbnail and the capture texts. Only a written
// file makes the picture saved; a failure leaves the pending error 420:x, the state unsaved and
// any file of that name as it was.
//
// Saves are automatic (the capture route with AutoSave, time-lapse shots) unless the Save or
// Save As command allowed replacing for the next save: an automatic save never replaces a file.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "flow/component.h"
#include "output/picture_save.h"
#include "output/save_document.h"

namespace lumo {

class CKroFileOutput : public CKroImageOutput {
public:
    void AttachSaveDocument(SaveDocument* document) {
        m_pSaveDoc = document;
        SetErrorReport(document);
    }
    int Execute(short buffer) override;

    // Set by the Save commands before the save route: the overlay choice (0-3) and whether
    // the save may replace an existing file (the user agreed). Both fall back after one save.
    void PrepareInteractiveSave(int overlayChoice, bool replaceAllowed) {
        m_overlayChoice = overlayChoice;
        m_replaceAllowed = replaceAllowed;
    }
    // Draws the chosen overlays onto the copy that is saved (the display of the still).
    void SetOverlayBurner(OverlayBurner burner) { m_burner = std::move(burner); }
    // Draws the still's scale bar onto that copy (overlay choice 2 or 3).
    void SetScaleBarBurner(std::function<void(Image&)> burner) {
        m_scaleBarBurner = std::move(burner);
    }
    void SetEnvironment(SaveEnvironment environment) { m_environment = std::move(environment); }
    void SetClock(std::function<std::tm()> clock) { m_clock = std::move(clock); }

    // What the thumbnail view is told after the last successful save: hint::kFileAdded for a
    // new file, hint::kFileReplaced for a replaced one; 0 after a failure.
    std::uint32_t LastHint() const { return m_lastHint; }
    const SaveOutcome& LastOutcome() const { return m_lastOutcome; }

private:
    SaveDocument* m_pSaveDoc = nullptr;
    int m_overlayChoice = 0;
    bool m_replaceAllowed = false;
    OverlayBurner m_burner;
    std::function<void(Image&)> m_scaleBarBurner;
    SaveEnvironment m_environment;
    std::function<std::tm()> m_clock;
    std::uint32_t m_lastHint = 0;
    SaveOutcome m_lastOutcome;
};

}  // namespace lumo
