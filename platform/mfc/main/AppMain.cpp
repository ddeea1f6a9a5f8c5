// The program's entry, as the handheld's start-up code makes it: the framework's entry with
// the command line the program was started with (the arguments, each quoted when it holds a
// space or a tab, or is empty; the handheld's command line has no way to keep a double quote
// within an argument).
#include <string>

#include "afxwin.h"
#include "core/Utf.h"

int main(int argc, char** argv) {
  std::u16string commandLine;
  for (int i = 1; i < argc; ++i) {
    const std::u16string argument = platform::Utf8ToUtf16(argv[i]);
    if (i > 1) commandLine += u' ';
    const bool quoted = argument.empty() || argument.find_first_of(u" \t") != std::u16string::npos;
    if (quoted) commandLine += u'"';
    for (char16_t c : argument)
      if (c != u'"') commandLine += c;
    if (quoted) commandLine += u'"';
  }
  return AfxWinMain(AfxGetInstanceHandle(), NULL, commandLine.data(), SW_SHOW);
}
