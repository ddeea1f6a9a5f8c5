#include "support/ChildEnvironment.h"

extern char** environ;

namespace testing_support {

ChildEnvironment::ChildEnvironment(const std::map<std::string, std::string>& changes) {
  std::map<std::string, std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const size_t equals = text.find('=');
    if (equals != std::string::npos) environment[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value.empty())
      environment.erase(name);
    else
      environment[name] = value;
  }
  for (const auto& [name, value] : environment) m_texts.push_back(name + "=" + value);
  for (std::string& text : m_texts) m_pointers.push_back(text.data());
  m_pointers.push_back(nullptr);
}

}  // namespace testing_support
