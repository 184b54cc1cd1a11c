#pragma once

// Stand-ins for processing steps whose components are not part of this build yet: they leave
// the picture as it is and answer 1, so a route that names them still reaches its display.
// The main frame registers one only where no real component is given.

#include "flow/component.h"

namespace lumo {

class StandInProcess : public CKroItoIProcess {
public:
    int Execute(short source, short destination) override {
        (void)source;
        (void)destination;
        return 1;
    }
};

class StandInAnalysis : public CKroItoVProcess {
public:
    int Execute(short source, short destination) override {
        (void)source;
        (void)destination;
        return 1;
    }
};

}  // namespace lumo
