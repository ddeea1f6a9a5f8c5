#pragma once
// The handheld's system API, as the program includes it.
#include "wintypes.h"
#include "winrect.h"
#include "winbase.h"
#include "winnls.h"
#include "winmetrics.h"
#if __has_include("wingdi.h")
#include "wingdi.h"
#endif
#if __has_include("winuser.h")
#include "winuser.h"
#endif
#include "winresource.h"
#include "winctrl.h"
