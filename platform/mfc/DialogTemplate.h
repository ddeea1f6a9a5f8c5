#pragma once
// Dialog templates of the resources, read into their parts, and their layout: dialog units
// are a quarter of the template font's average character width across and an eighth of its
// height down. A dialog window has no frame of its own here, so the dialog draws a one-pixel
// edge and (with WS_CAPTION) a caption strip, and its controls sit inside them.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "windows.h"

namespace platform {

struct DialogItem {
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT units{};  // in dialog units, relative to the dialog's client area
  WORD id = 0;
  std::u16string className;  // a standard class by its name ("static", ...)
  std::u16string title;      // a resource number as "#128"
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT units{};
  std::u16string title;
  WORD pointSize = 0;  // with DS_SETFONT
  std::u16string face;
  std::vector<DialogItem> items;
};

constexpr int kDialogEdge = 1;
constexpr int kDialogCaptionHeight = 24;

// The template's parts; nothing when the data is no dialog template (or is cut short).
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const unsigned char> data);
// The dialog resource of that name.
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCTSTR name);

// Pixels per 4 dialog units across (cx) and per 8 down (cy): the average width of the
// template font's letters and its line height. The font is the template's (its points at
// the display's pixels per inch), else the system font.
SIZE DialogBaseUnits(const DialogTemplate& dialog);
RECT DialogUnitsToPixels(const RECT& units, SIZE base);
// Where a control of the template goes in the dialog window.
RECT DialogItemRect(const DialogTemplate& dialog, const DialogItem& item, SIZE base);
// The dialog window's rectangle, relative to its owner's client area: the template's place
// and size, with the edge and the caption strip around.
RECT DialogWindowRect(const DialogTemplate& dialog, SIZE base);

}  // namespace platform
