// Every include points down the order or stays in the folder.
#include <vector>

#include "annotation/pixel_size.h"
#include "base/rect_l.h"
#include "library/thumbnail_maker.h"
#include "lumo_version.h"
#include "output/picture_save.h"
