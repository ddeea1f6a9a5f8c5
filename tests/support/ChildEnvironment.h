#pragma once
// The environment of a child process a test starts: this process's, with the test's changes.
#include <map>
#include <string>
#include <vector>

namespace testing_support {

class ChildEnvironment {
 public:
  // An empty value removes the setting.
  explicit ChildEnvironment(const std::map<std::string, std::string>& changes);
  ChildEnvironment(const ChildEnvironment&) = delete;
  ChildEnvironment& operator=(const ChildEnvironment&) = delete;

  // "NAME=value" texts ending in a null pointer, as posix_spawn takes them; valid while the
  // object lives.
  char** Pointers() { return m_pointers.data(); }

 private:
  std::vector<std::string> m_texts;
  std::vector<char*> m_pointers;
};

}  // namespace testing_support
