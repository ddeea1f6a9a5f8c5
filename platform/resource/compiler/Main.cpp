// vandrel_rc [-I folder]... [-D name]... [-d depfile] -o source.cpp script.rc
// Compiles a resource script into a C++ source that registers its resources; the depfile
// names every file the script read, for the build's dependency tracking.
#include <fstream>
#include <iostream>

#include "Script.h"

namespace {

int Usage() {
  std::cerr
      << "usage: vandrel_rc [-I folder]... [-D name]... [-d depfile] -o source.cpp script.rc\n";
  return 2;
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream << text;
  if (stream.flush()) return true;
  std::cerr << path << ": cannot be written\n";
  return false;
}

// A file name in a depfile: spaces escaped as make reads them.
std::string Escaped(const std::string& path) {
  std::string escaped;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') escaped.push_back('\\');
    escaped.push_back(c);
    if (c == '$') escaped.push_back('$');
  }
  return escaped;
}

}  // namespace

int main(int argc, char** argv) {
  rc::Options options;
  std::string output, script, depfile;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "-I" || argument == "-D" || argument == "-o" || argument == "-d") &&
        i + 1 < argc) {
      const std::string value = argv[++i];
      if (argument == "-I")
        options.includeDirs.push_back(value);
      else if (argument == "-D")
        options.defines.push_back(value);
      else if (argument == "-d")
        depfile = value;
      else
        output = value;
    } else if (!argument.empty() && argument[0] != '-' && script.empty()) {
      script = argument;
    } else {
      return Usage();
    }
  }
  if (output.empty() || script.empty()) return Usage();
  try {
    std::vector<std::string> dependencies;
    const std::string source = rc::WriteSource(rc::CompileScript(script, options, &dependencies));
    if (!Write(output, source)) return 1;
    if (!depfile.empty()) {
      std::string rule = Escaped(output) + ":";
      for (const std::string& file : dependencies) {
        rule.push_back(' ');
        rule.append(Escaped(file));
      }
      if (!Write(depfile, rule + "\n")) return 1;
    }
  } catch (const rc::Error& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
