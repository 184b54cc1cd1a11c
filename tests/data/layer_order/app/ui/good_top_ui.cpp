#include "app/ui/worker_thread.h"
#include "library/ui/thumbnail_view.h"
#include "output/ui/display_pane.h"
