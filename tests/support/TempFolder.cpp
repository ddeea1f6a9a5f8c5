/*
 * Makes a uniquely named folder under the system temporary folder when built, removes it with its
 * contents when destroyed, and writes files into it.
 */
#include "support/TempFolder.h"

#include <fstream>
#include <stdexcept>

#include "core/Utf.h"

namespace testing_support {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vandrel-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's own writable buffer;
  // failure throws, so no object exists without its folder.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempFolder::Write(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path file = m_path / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::u16string TempFolder::DevicePath(const std::string& relative) const {
  std::string path = (m_path / relative).string();
  for (char& c : path)
    if (c == '/') c = '\\';
  // An empty relative part gives the folder itself with a closing backslash.
  if (relative.empty()) path += '\\';
  return platform::Utf8ToUtf16(path);
}

}  // namespace testing_support
