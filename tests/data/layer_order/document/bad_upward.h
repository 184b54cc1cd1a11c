#pragma once

// The document reaching up into the application layer.
#include "app/frame_services.h"
#include "document/ini_file.h"
