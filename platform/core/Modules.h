#pragma once
// The layer's own modules ("coredll.dll", ...): LoadLibraryW finds them by name, regardless
// of letter case, and GetProcAddressW finds their exports by name.
#include <cstdint>
#include <string>

#include "wintypes.h"

namespace platform {

// A module exists once it has an export.
void RegisterModuleExport(const std::u16string& module, const std::string& name, void* address);
// An export found by its ordinal (GetProcAddressW with MAKEINTRESOURCE(ordinal)).
void RegisterModuleOrdinal(const std::u16string& module, uint16_t ordinal, void* address);
// Tests: an export that is withheld is not found by GetProcAddressW.
void WithholdModuleExport(const std::u16string& module, const std::string& name, bool withhold);
// Modules loaded and not yet freed, counting each LoadLibraryW.
int LoadedModuleReferences();

// The executable's own module handle (the instance handle of the application); NULL means
// the same to GetModuleFileNameW.
HMODULE ExecutableModule();

}  // namespace platform
