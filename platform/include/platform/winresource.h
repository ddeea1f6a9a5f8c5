#pragma once
// Resources: the data a resource script puts into the executable (strings, dialog templates,
// icons, accelerators, menus, version, raw data), found by type and name. Only the
// executable's module has resources; a NULL module means the executable. The resource
// compiler reads the plain definitions of this header as well.
#include "wintypes.h"

DECLARE_HANDLE(HRSRC);
DECLARE_HANDLE(HACCEL);
typedef HANDLE HGLOBAL;

// A name or a type is either a number below 0x10000 made into a pointer, or a string, which
// compares without regard to letter case; the string "#123" names the number 123.
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEW(i)
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
// The framework's toolbar layout.
#define RT_TOOLBAR MAKEINTRESOURCE(241)

#define ERROR_RESOURCE_DATA_NOT_FOUND 1812
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814

// Languages (LANGUAGE statements of scripts).
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_SWEDISH 0x1d
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01
#define SUBLANG_SWEDISH 0x01
#define MAKELANGID(primary, sub) ((((WORD)(sub)) << 10) | (WORD)(primary))

// The version resource.
#define VS_VERSION_INFO 1
#define VS_FFI_SIGNATURE 0xFEEF04BDL
#define VS_FFI_STRUCVERSION 0x00010000L
#define VS_FFI_FILEFLAGSMASK 0x0000003FL
#define VS_FF_DEBUG 0x00000001L
#define VOS__WINDOWS32 0x00000004L
#define VFT_APP 0x00000001L
#define VFT2_UNKNOWN 0x00000000L

// Accelerator entries.
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

typedef struct tagACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
} ACCEL, *LPACCEL;

// The resource of that type and name, or NULL (ERROR_RESOURCE_TYPE_NOT_FOUND or
// ERROR_RESOURCE_NAME_NOT_FOUND).
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// The resource's data, read-only, for the life of the process; NULL for a handle that is no
// resource.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
// The data's size in bytes; 0 for a handle that is no resource.
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Copies string id of the string table (cut to maxCount - 1 characters, terminated) and
// returns its length; 0 when there is no such string. With maxCount 0, buffer receives a
// pointer to the string itself, read-only and not terminated, and its length is returned.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount);

// The accelerator table of that name; the same handle every time, valid for the life of the
// process. NULL when there is none.
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
// Copies up to count entries and returns how many were copied; with entries NULL, returns how
// many the table has. 0 for a handle that is no table.
int CopyAcceleratorTableW(HACCEL table, LPACCEL entries, int count);

// Icons belong to the window manager, which draws them.
// The icon group of that name, as the image whose size is nearest the display's icon size
// (32 pixels, twice that on a screen of 480 pixels or more on its shorter side), the
// deepest of that size; the same shared handle every time. NULL when there is none.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
// Draws the icon with its top left corner at (x, y): the pixels its mask leaves opaque.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

inline int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount) {
  return LoadStringW(instance, id, buffer, maxCount);
}
