#pragma once

// Stand-ins for processing steps whose components are not part of this build yet: they leave
// the picture as it is and answer 1, so a route that names them still reaches its display.
// The main frame registers one only where no real component is given.

#include "flow/component.h"

namespace lumo {

// The bases' own Execute is exactly that.
class StandInProcess : public CKroItoIProcess {};
class StandInAnalysis : public CKroItoVProcess {};

}  // namespace lumo
