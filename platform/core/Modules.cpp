#include "core/Modules.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "core/Paths.h"
#include "core/Utf.h"
#include "winbase.h"

namespace platform {
namespace {

struct Module {
  std::u16string name;
  std::map<std::string, void*> exports;
  std::map<uint16_t, void*> ordinals;
  std::set<std::string> withheld;
  int references = 0;
};

// Module handles are their place in the list, under a tag of their own; modules are never
// removed, so a handle stays the module's for the whole run.
constexpr uintptr_t kModuleTag = uintptr_t{0x4D} << 20;
constexpr uintptr_t kExecutable = kModuleTag;

struct Registry {
  std::mutex mutex;
  std::vector<Module> modules;

  // Under mutex.
  Module* Find(const std::u16string& name) {
    for (Module& module : modules)
      if (EqualNoCase(module.name, name)) return &module;
    return nullptr;
  }
  Module* Find(HMODULE handle) {
    const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (value <= kModuleTag || value > kModuleTag + modules.size()) return nullptr;
    return &modules[value - kModuleTag - 1];
  }
  HMODULE HandleOf(const Module& module) const {
    return reinterpret_cast<HMODULE>(kModuleTag + 1 + (&module - modules.data()));
  }
};

Registry& TheRegistry() {
  static Registry s_registry;
  return s_registry;
}

Module& FindOrAdd(Registry& registry, const std::u16string& module) {
  Module* found = registry.Find(module);
  if (found) return *found;
  registry.modules.push_back(Module{module, {}, {}, {}, 0});
  return registry.modules.back();
}

}  // namespace

void RegisterModuleExport(const std::u16string& module, const std::string& name, void* address) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  FindOrAdd(registry, module).exports[name] = address;
}

void RegisterModuleOrdinal(const std::u16string& module, uint16_t ordinal, void* address) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  FindOrAdd(registry, module).ordinals[ordinal] = address;
}

void WithholdModuleExport(const std::u16string& module, const std::string& name, bool withhold) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  Module* found = registry.Find(module);
  if (!found) return;
  if (withhold)
    found->withheld.insert(name);
  else
    found->withheld.erase(name);
}

int LoadedModuleReferences() {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  int references = 0;
  for (const Module& module : registry.modules) references += module.references;
  return references;
}

HMODULE ExecutableModule() { return reinterpret_cast<HMODULE>(kExecutable); }

}  // namespace platform

HMODULE LoadLibraryW(LPCWSTR name) {
  platform::Registry& registry = platform::TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  platform::Module* module = name ? registry.Find(std::u16string(name)) : nullptr;
  if (!module) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return NULL;
  }
  ++module->references;
  return registry.HandleOf(*module);
}

BOOL FreeLibrary(HMODULE handle) {
  platform::Registry& registry = platform::TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  platform::Module* module = registry.Find(handle);
  if (!module || module->references == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  --module->references;
  return TRUE;
}

// A "name" below 0x10000 is an ordinal.
FARPROC GetProcAddressW(HMODULE handle, LPCWSTR name) {
  platform::Registry& registry = platform::TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  platform::Module* module = registry.Find(handle);
  if (!module || module->references == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return NULL;
  }
  if (reinterpret_cast<uintptr_t>(name) < 0x10000) {
    const auto entry =
        module->ordinals.find(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name)));
    if (entry == module->ordinals.end()) {
      SetLastError(ERROR_PROC_NOT_FOUND);
      return NULL;
    }
    return reinterpret_cast<FARPROC>(entry->second);
  }
  const std::string key = platform::Utf16ToUtf8(name);
  const auto entry = module->exports.find(key);
  if (entry == module->exports.end() || module->withheld.count(key)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return NULL;
  }
  return reinterpret_cast<FARPROC>(entry->second);
}
