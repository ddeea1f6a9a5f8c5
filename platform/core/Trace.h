#pragma once
// Debug trace and assertion records, and where they go.
#include <functional>
#include <string>

namespace platform {

struct TraceRecord {
  std::string file;  // the source file's name without its folder, e.g. "KwSpeedyString.cpp"
  int line = 0;
  std::u16string text;
  bool assertion = false;  // a failed assertion rather than a trace line
};

using TraceSink = std::function<void(const TraceRecord&)>;

// Installs the sink every record goes to and returns the previous one; an empty sink
// means standard error, or the file VANDREL_TRACE names (appended to); once that file takes
// no more (a full disk), standard error says so and the records go there instead. Records are
// delivered one at a time, from any thread.
TraceSink SetTraceSink(TraceSink sink);

void TraceText(const char* file, int line, std::u16string text);
void TraceFormat(const char* file, int line, const char16_t* format, ...);
// Reports a failed assertion; the caller's flow goes on.
void ReportAssertion(const char* file, int line, const char* expression);

}  // namespace platform
