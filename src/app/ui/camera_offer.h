#pragma once

// Controls for what a camera may lack (trigger input, tone, enhancement, cooling) are greyed
// out, with a tooltip saying why, when the connected camera does not offer it; a camera that
// offers it gives the control back its own tooltip.

#include <cstdint>

class QAction;
class QWidget;

namespace lumo {

class CKroDoc;

// feature: one of the kCameraOffers... bits. True when the camera offers it.
bool ShowCameraOffer(QWidget* control, CKroDoc& doc, std::uint32_t feature);
// An action stays usable while it is checked, so that a trigger left on can be switched off.
bool ShowCameraOffer(QAction* action, CKroDoc& doc, std::uint32_t feature);

}  // namespace lumo
