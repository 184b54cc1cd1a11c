// A ui/ folder may include any core folder and the ui/ folders below its own.
#include "app/frame_services.h"
#include "imaging/ui/qimage_convert.h"
#include "output/display_output.h"
#include "output/ui/display_pane.h"
