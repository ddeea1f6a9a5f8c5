#include <mutex>
#include <vector>

#include "core/Modules.h"
#include "core/Paths.h"
#include "resource/ResourceTable.h"
#include "winbase.h"

namespace platform {
namespace {

// Resource handles are their place in the list, under a tag of their own.
constexpr uintptr_t kResourceTag = uintptr_t{0x52} << 20;

struct Registry {
  std::mutex mutex;
  std::vector<const ResourceEntry*> entries;
};

Registry& TheRegistry() {
  static Registry s_registry;
  return s_registry;
}

bool IsExecutable(HMODULE module) { return !module || module == ExecutableModule(); }

// "#123" names the number 123.
bool Matches(const ResourceKey& key, LPCWSTR wanted) {
  if (IS_INTRESOURCE(wanted))
    return key.number == static_cast<uint16_t>(reinterpret_cast<uintptr_t>(wanted));
  std::u16string text(wanted);
  if (text.size() > 1 && text[0] == u'#') {
    uint32_t number = 0;
    for (size_t i = 1; i < text.size(); ++i) {
      if (text[i] < u'0' || text[i] > u'9' || number > 0xFFFF) return false;
      number = number * 10 + (text[i] - u'0');
    }
    return number <= 0xFFFF && key.number == number && !key.text;
  }
  return key.text && EqualNoCase(key.text, text);
}

const ResourceEntry* EntryOf(HRSRC resource) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(resource);
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  if (value <= kResourceTag || value > kResourceTag + registry.entries.size()) return nullptr;
  return registry.entries[value - kResourceTag - 1];
}

}  // namespace

void RegisterResources(const ResourceEntry* entries, size_t count) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  for (size_t i = 0; i < count; ++i) registry.entries.push_back(&entries[i]);
}

std::span<const unsigned char> FindResourceData(HMODULE module, LPCWSTR name, LPCWSTR type) {
  return ResourceData(FindResourceW(module, name, type));
}

std::span<const unsigned char> ResourceData(HRSRC resource) {
  const ResourceEntry* entry = EntryOf(resource);
  if (!entry) return {};
  return {entry->data, entry->size};
}

}  // namespace platform

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  if (!name || !type || !platform::IsExecutable(module)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return NULL;
  }
  platform::Registry& registry = platform::TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  bool typeFound = false;
  for (size_t i = 0; i < registry.entries.size(); ++i) {
    const platform::ResourceEntry& entry = *registry.entries[i];
    if (!platform::Matches(entry.type, type)) continue;
    typeFound = true;
    if (platform::Matches(entry.name, name))
      return reinterpret_cast<HRSRC>(platform::kResourceTag + i + 1);
  }
  SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return NULL;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  const platform::ResourceEntry* entry = platform::EntryOf(resource);
  if (!entry || !platform::IsExecutable(module)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return NULL;
  }
  // Read-only data handed out through the API's untyped handle.
  return const_cast<unsigned char*>(entry->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const platform::ResourceEntry* entry = platform::EntryOf(resource);
  if (!entry || !platform::IsExecutable(module)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  return entry->size;
}
