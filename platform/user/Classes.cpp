#include "core/Paths.h"
#include "user/WindowManager.h"

namespace platform {

std::u16string FoldedName(const char16_t* name) {
  std::u16string folded = name ? name : u"";
  for (char16_t& ch : folded) ch = FoldCase(ch);
  return folded;
}

}  // namespace platform

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  platform::LockedManager manager = platform::Manager().Lock();
  const std::u16string key = platform::FoldedName(windowClass->lpszClassName);
  if (manager->classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto registered = std::make_shared<platform::WindowClass>();
  registered->name = windowClass->lpszClassName;
  registered->proc = windowClass->lpfnWndProc;
  registered->background = windowClass->hbrBackground;
  registered->style = windowClass->style;
  registered->atom = ++manager->lastAtom;
  manager->classes[key] = registered;
  return registered->atom;
}
