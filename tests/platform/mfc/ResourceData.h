#pragma once
// Reading the application's compiled resources the way a program reads them: through
// FindResource, LoadResource, LockResource and SizeofResource.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <span>
#include <string>

namespace framework_tests {

inline std::span<const unsigned char> ResourceData(LPCWSTR name, LPCWSTR type) {
  const HRSRC resource = FindResourceW(NULL, name, type);
  if (!resource) return {};
  const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(NULL, resource)));
  return {data, SizeofResource(NULL, resource)};
}

inline uint32_t WordAt(std::span<const unsigned char> data, size_t at) {
  EXPECT_LE(at + 2, data.size());
  return at + 2 <= data.size() ? uint32_t(data[at] | data[at + 1] << 8) : 0;
}

inline uint32_t DwordAt(std::span<const unsigned char> data, size_t at) {
  return WordAt(data, at) | WordAt(data, at + 2) << 16;
}

// The zero-terminated UTF-16 text at at; at moves past its terminator.
inline std::u16string TextAt(std::span<const unsigned char> data, size_t& at) {
  std::u16string text;
  for (char16_t c = static_cast<char16_t>(WordAt(data, at)); at += 2, c && at <= data.size();
       c = static_cast<char16_t>(WordAt(data, at)))
    text.push_back(c);
  return text;
}

}  // namespace framework_tests
