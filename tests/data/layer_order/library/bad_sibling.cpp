// The library sits below the output among the same-level folders.
#include "library/thumbnail_name.h"
#include "output/file_output.h"
