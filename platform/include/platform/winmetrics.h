#pragma once
// Screen metrics, from the device settings.
#include "wintypes.h"

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
int GetSystemMetrics(int index);
