#include <algorithm>

#include "user/WindowManager.h"

namespace platform {
namespace {

constexpr UINT kModifierKeys = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

bool SameKey(const HotKey& hotKey, UINT modifiers, UINT virtualKey) {
  return hotKey.virtualKey == virtualKey &&
         (hotKey.modifiers & kModifierKeys) == (modifiers & kModifierKeys);
}

}  // namespace
}  // namespace platform

// A window's hot key of the same identifier is replaced.
BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) {
  platform::LockedManager manager = platform::Manager().Lock();
  if (!manager.FindOrFail(window)) return FALSE;
  std::erase_if(manager->hotKeys,
                [&](const platform::HotKey& h) { return h.window == window && h.id == id; });
  if (std::any_of(manager->hotKeys.begin(), manager->hotKeys.end(), [&](const platform::HotKey& h) {
        return platform::SameKey(h, modifiers, virtualKey);
      })) {
    SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
    return FALSE;
  }
  manager->hotKeys.push_back(platform::HotKey{window, id, modifiers, virtualKey});
  return TRUE;
}

BOOL UnregisterHotKey(HWND window, int id) {
  platform::LockedManager manager = platform::Manager().Lock();
  if (!std::erase_if(manager->hotKeys,
                     [&](const platform::HotKey& h) { return h.window == window && h.id == id; })) {
    SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
    return FALSE;
  }
  return TRUE;
}

BOOL UnregisterFunc1(UINT modifiers, UINT virtualKey) {
  platform::LockedManager manager = platform::Manager().Lock();
  std::erase_if(manager->hotKeys, [&](const platform::HotKey& h) {
    return platform::SameKey(h, modifiers, virtualKey);
  });
  return TRUE;
}
