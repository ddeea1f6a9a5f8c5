#pragma once
// The framework's numbers of commands and strings, for programs and their resource scripts.
#include "windows.h"

// Strings.
#define AFX_IDS_APP_TITLE 0xE000

// Commands.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_SAVE 0xE103
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_UNDO 0xE12B
#define ID_APP_ABOUT 0xE140

// The id of controls that no code names.
#define IDC_STATIC (-1)
