// A ui/ folder reaching into the ui/ folder of a higher layer.
#include "flow/ui/process_dialog.h"
#include "output/ui/display_pane.h"
