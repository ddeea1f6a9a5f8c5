#pragma once
// Dialogs laid out for the screen's orientation: a program keeps a template per orientation
// and moves the open dialog's controls to the places of the one that fits.
#include "windows.h"

namespace DRA {

enum DisplayMode { Landscape = -1, Square = 0, Portrait = 1 };

// From the screen's width and height: taller than wide is Portrait.
DisplayMode GetDisplayMode();

// Moves and sizes every control of the dialog to the place the template gives the control of
// the same id (in the dialog units of that template's font). FALSE when the template is
// missing or a control of the template is not in the dialog.
BOOL RelayoutDialog(HINSTANCE hInstance, HWND hDialog, LPCWSTR iddTemplate);

}  // namespace DRA
