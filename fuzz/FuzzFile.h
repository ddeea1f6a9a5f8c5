#pragma once
// The file a fuzz target hands its input through, so that the input takes the same way from
// the disk as the program's files do: one file in a fresh temporary folder, removed when the
// process ends.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/Paths.h"

namespace fuzzing {

class FuzzFile {
 public:
  // Makes the folder; the file is written by Write.
  explicit FuzzFile(const std::string& name) {
    std::string folder = "/tmp/vandrel-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) abort();
    s_folder = folder;
    s_hostPath = folder + "/" + name;
    atexit(Remove);
    m_devicePath = platform::DevicePathFromHost(s_hostPath);
  }

  // Replaces the file's contents with the input.
  void Write(const uint8_t* data, size_t size) const {
    FILE* file = std::fopen(s_hostPath.c_str(), "wb");
    if (!file) abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) abort();
    std::fclose(file);
  }

  // The file's path as the program names it.
  const std::u16string& DevicePath() const { return m_devicePath; }

 private:
  // Static, for atexit.
  static void Remove() {
    std::remove(s_hostPath.c_str());
    std::remove(s_folder.c_str());
  }
  static inline std::string s_folder;
  static inline std::string s_hostPath;

  std::u16string m_devicePath;
};

// A failed check is a finding.
inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace fuzzing
