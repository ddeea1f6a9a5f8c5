#include "core/Modules.h"
#include "user/WindowManager.h"

namespace platform {
namespace {

template <class Function>
void Export(const char* name, Function* function) {
  RegisterModuleExport(u"coredll.dll", name, reinterpret_cast<void*>(function));
}

}  // namespace

void RegisterCoreDllExports() {
  Export("SetWindowsHookExW", &SetWindowsHookExW);
  Export("CallNextHookEx", &CallNextHookEx);
  Export("UnhookWindowsHookEx", &UnhookWindowsHookEx);
  Export("UnregisterFunc1", &UnregisterFunc1);
  Export("RegisterHotKey", &RegisterHotKey);
  Export("UnregisterHotKey", &UnregisterHotKey);
}

}  // namespace platform
