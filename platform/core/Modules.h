#pragma once
// The layer's own modules ("coredll.dll", ...): LoadLibraryW finds them by name, regardless
// of letter case, and GetProcAddressW finds their exports by name.
#include <string>

namespace platform {

void RegisterModuleExport(const std::u16string& module, const std::string& name, void* address);
// Tests: an export that is withheld is not found by GetProcAddressW.
void WithholdModuleExport(const std::u16string& module, const std::string& name, bool withhold);
// Modules loaded and not yet freed, counting each LoadLibraryW.
int LoadedModuleReferences();

}  // namespace platform
