/*
 * Forwards each free control function to the single CameraSim instance, so configuring, resetting,
 * triggering, focusing and status queries all act on the same shared simulator state.
 */
#include "senslink/sim_control.h"

#include "senslink/camera_sim.h"

namespace lumo::sim {

void configure(const Settings& settings) {
    CameraSim::instance().configure(settings);
}
Settings currentSettings() {
    return CameraSim::instance().settings();
}
void reset() {
    CameraSim::instance().reset();
}
void fireTrigger() {
    CameraSim::instance().fireTrigger();
}
void setFocusPosition(double micrometres) {
    CameraSim::instance().setFocus(micrometres);
}
double focusPositionNow() {
    return CameraSim::instance().focusNow();
}
Status status() {
    return CameraSim::instance().status();
}

}  // namespace lumo::sim
