#pragma once
// Code-page conversions. CP_ACP is Windows-1252 on this device.
#include "wintypes.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008

// As on the handheld: a source length of -1 includes the terminator in the count; a target
// size of 0 asks for the size needed; 0 is returned on failure (too small a buffer, a bad
// code page or argument).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes, LPWSTR target,
                        int targetChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceChars, LPSTR target,
                        int targetBytes, LPCSTR defaultChar, BOOL* usedDefaultChar);
