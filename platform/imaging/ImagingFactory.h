#pragma once
#include "imaging.h"

namespace platform {

// A new imaging factory with one reference; nullptr when out of memory.
IImagingFactory* CreateImagingFactory();

}  // namespace platform
