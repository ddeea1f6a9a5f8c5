#include "aygshell.h"
#include "core/Modules.h"
#include "user/WindowManager.h"

namespace platform {

namespace {
constexpr WORD kShellInitialisationOrdinal = 9;
}  // namespace

void RegisterAygShellExports() {
  void* const entry = reinterpret_cast<void*>(&SHInitExtraControls);
  RegisterModuleExport(u"aygshell.dll", "SHInitExtraControls", entry);
  RegisterModuleOrdinal(u"aygshell.dll", kShellInitialisationOrdinal, entry);
}

}  // namespace platform

BOOL SHInitExtraControls() { return TRUE; }
