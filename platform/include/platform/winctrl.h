#pragma once
// Dialog templates and the standard controls: the styles of dialogs (DS_) and of static
// controls (SS_), the dialog's first message and the cancel command.
#include "wintypes.h"

// Window styles that dialog templates give their controls.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L

// Dialog styles.
#define DS_FIXEDSYS 0x0008L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L

// Static controls: text placed left, centred or right (wrapped at word breaks), or the icon
// resource the control's title names ("#128"), drawn at its top left corner.
#define SS_LEFT 0x0000L
#define SS_CENTER 0x0001L
#define SS_RIGHT 0x0002L
#define SS_ICON 0x0003L
#define SS_TYPEMASK 0x000FL
#define SS_NOPREFIX 0x0080L
#define SS_REALSIZEIMAGE 0x0800L

// Sent to a dialog once its controls exist: wParam the first control, lParam the creator's
// value. A nonzero result lets the dialog manager choose the focus.
#define WM_INITDIALOG 0x0110

#define IDCANCEL 2
