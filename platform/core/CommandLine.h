#pragma once
// Command lines split as the handheld splits them. No shell is involved: nothing but
// spaces, tabs and double quotes has a meaning, and a backslash is an ordinary character
// (it separates the folders of a path).
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Words separated by spaces or tabs; double quotes group (and are removed), so "a b" is one
// word and "" an empty one; quoted and unquoted parts next to each other make one word.
std::vector<std::u16string> SplitArguments(std::u16string_view text);

struct CommandLine {
  std::u16string program;
  std::vector<std::u16string> arguments;
};

// The program is the first token, in double quotes or up to the first space or tab; the
// rest are the arguments.
CommandLine SplitCommandLine(std::u16string_view commandLine);

}  // namespace platform
