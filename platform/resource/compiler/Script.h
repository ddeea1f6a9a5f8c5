#pragma once
// The resource compiler: a resource script (with the headers it includes) becomes the
// resources it describes, and those become a C++ source that registers them with the
// executable's resource table.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

// A type or a name: a number, or (number 0) a string in upper case.
struct Key {
  uint16_t number = 0;
  std::u16string text;
  bool operator==(const Key&) const = default;
};

struct Resource {
  Key type;
  Key name;
  uint16_t language = 0;
  std::vector<uint8_t> data;
};

// A fault in the script: where it is and what is wrong.
class Error : public std::runtime_error {
 public:
  Error(const std::string& file, int line, const std::string& message)
      : std::runtime_error(file + ":" + std::to_string(line) + ": error: " + message) {}
};

struct Options {
  // Folders searched for included headers and for the files resources name (icons,
  // bitmaps), after the script's own folder.
  std::vector<std::string> includeDirs;
  // Names defined before the script is read (as by #define NAME 1).
  std::vector<std::string> defines;
};

// Throws Error on the first fault. dependencies, when given, receives every file read.
std::vector<Resource> CompileScript(const std::string& path, const Options& options,
                                    std::vector<std::string>* dependencies = nullptr);

// A C++ source that registers the resources when the program's static objects are made.
std::string WriteSource(const std::vector<Resource>& resources);

}  // namespace rc
