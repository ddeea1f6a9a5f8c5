#include "core/CommandLine.h"

namespace platform {
namespace {

bool IsSeparator(char16_t ch) { return ch == u' ' || ch == u'\t'; }

size_t SkipSeparators(std::u16string_view text, size_t at) {
  while (at < text.size() && IsSeparator(text[at])) ++at;
  return at;
}

}  // namespace

std::vector<std::u16string> SplitArguments(std::u16string_view text) {
  std::vector<std::u16string> words;
  size_t at = SkipSeparators(text, 0);
  while (at < text.size()) {
    std::u16string word;
    bool quoted = false;
    for (; at < text.size() && (quoted || !IsSeparator(text[at])); ++at) {
      if (text[at] == u'"')
        quoted = !quoted;
      else
        word += text[at];
    }
    words.push_back(std::move(word));
    at = SkipSeparators(text, at);
  }
  return words;
}

CommandLine SplitCommandLine(std::u16string_view commandLine) {
  CommandLine split;
  size_t at = SkipSeparators(commandLine, 0);
  size_t end;
  if (at < commandLine.size() && commandLine[at] == u'"') {
    ++at;
    end = commandLine.find(u'"', at);
    if (end == std::u16string_view::npos) end = commandLine.size();
    split.program = commandLine.substr(at, end - at);
    if (end < commandLine.size()) ++end;
  } else {
    end = at;
    while (end < commandLine.size() && !IsSeparator(commandLine[end])) ++end;
    split.program = commandLine.substr(at, end - at);
  }
  split.arguments = SplitArguments(commandLine.substr(end));
  return split;
}

}  // namespace platform
