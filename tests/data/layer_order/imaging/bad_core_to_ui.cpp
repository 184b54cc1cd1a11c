// A core folder reaching into its own ui/ folder.
#include "imaging/image.h"
#include "imaging/ui/qimage_convert.h"
