// The program's entry sits on top of every layer.
#include "app/ui/main_frame.h"
