#pragma once
// The framework's general services.
#include "atltypes.h"
#include "afxobject.h"
#include "afxmsgmap.h"
#include "afxstr.h"
#include "afxtrace.h"
#include "windows.h"
#if __has_include("afxcoll.h")
#include "afxcoll.h"
#endif
#if __has_include("afxfile.h")
#include "afxfile.h"
#endif
#if __has_include("afxmt.h")
#include "afxmt.h"
#endif
#if __has_include("afxthread.h")
#include "afxthread.h"
#endif
