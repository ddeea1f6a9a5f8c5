#pragma once
// A fresh folder under the system's temporary folder, removed with its contents.
#include <filesystem>
#include <string>

namespace testing_support {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  // Writes a file (folders made as needed) and returns its path.
  std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;
  // The folder's path in the handheld's form: backslashes, e.g. \tmp\vandrel-1234\.
  std::u16string DevicePath(const std::string& relative = "") const;

 private:
  std::filesystem::path m_path;
};

}  // namespace testing_support
