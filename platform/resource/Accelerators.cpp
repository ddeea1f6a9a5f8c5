#include <cstring>
#include <memory>
#include <vector>

#include "core/HandleTable.h"
#include "resource/ResourceTable.h"
#include "winbase.h"

namespace {

// An entry of the table as the script compiler writes it: flags, key, command and padding,
// a word each; the last entry's flags carry kLastEntry.
constexpr size_t kEntryBytes = 8;
constexpr WORD kLastEntry = 0x80;

struct Table {
  std::vector<ACCEL> entries;
};

platform::HandleTable<Table>& Tables() {
  static platform::HandleTable<Table> s_tables(0x41);
  return s_tables;
}

std::vector<ACCEL> Decode(std::span<const unsigned char> data) {
  std::vector<ACCEL> entries;
  for (size_t at = 0; at + kEntryBytes <= data.size(); at += kEntryBytes) {
    WORD words[3];
    std::memcpy(words, data.data() + at, sizeof words);
    entries.push_back(ACCEL{static_cast<BYTE>(words[0] & ~kLastEntry), words[1], words[2]});
    if (words[0] & kLastEntry) break;
  }
  return entries;
}

}  // namespace

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
  const HRSRC resource = FindResourceW(instance, name, RT_ACCELERATOR);
  if (!resource) return NULL;
  return platform::LoadShared<HACCEL>(resource, [&] {
    return Tables().Add<HACCEL>(
        std::make_shared<Table>(Table{Decode(platform::ResourceData(resource))}));
  });
}

int CopyAcceleratorTableW(HACCEL handle, LPACCEL entries, int count) {
  const std::shared_ptr<Table> table = Tables().Get(handle);
  if (!table) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const int size = static_cast<int>(table->entries.size());
  if (!entries) return size;
  const int copied = count < size ? (count > 0 ? count : 0) : size;
  for (int i = 0; i < copied; ++i) entries[i] = table->entries[i];
  return copied;
}
