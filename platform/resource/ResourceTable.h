#pragma once
// The executable's resources, as the resource compiler writes them: a table of entries that
// the compiled script registers while the program's static objects are made.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>

#include "winresource.h"

namespace platform {

// A type or a name: a number, or (number 0) a string in upper case.
struct ResourceKey {
  uint16_t number = 0;
  const char16_t* text = nullptr;
};

struct ResourceEntry {
  ResourceKey type;
  ResourceKey name;
  uint16_t language = 0;
  const unsigned char* data = nullptr;
  uint32_t size = 0;
};

// Adds the entries (which must live for the whole run) to the executable's resources.
void RegisterResources(const ResourceEntry* entries, size_t count);

// The same from a compiled script's static object.
class ResourceRegistration {
 public:
  template <size_t N>
  explicit ResourceRegistration(const ResourceEntry (&entries)[N]) {
    RegisterResources(entries, N);
  }
};

// The data of a resource, as FindResourceW finds it; empty (with the last error set) when
// there is none.
std::span<const unsigned char> FindResourceData(HMODULE module, LPCWSTR name, LPCWSTR type);

// The data of a resource FindResourceW has found; empty when the handle names none.
std::span<const unsigned char> ResourceData(HRSRC resource);

// A resource loaded once and shared: make() the first time (a null handle is not kept), the
// same handle every later time. Each kind of handle (each call site) keeps its own.
template <class Handle, class Make>
Handle LoadShared(HRSRC resource, Make make) {
  static std::mutex s_mutex;
  static std::map<HRSRC, Handle> s_loaded;
  std::lock_guard<std::mutex> lock(s_mutex);
  Handle& handle = s_loaded[resource];
  if (!handle) handle = make();
  return handle;
}

}  // namespace platform
