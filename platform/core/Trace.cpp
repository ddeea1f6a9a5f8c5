#include "core/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/Format.h"
#include "core/Utf.h"

namespace platform {
namespace {

std::mutex s_traceMutex;
TraceSink s_sink;

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

void Deliver(TraceRecord record) {
  std::lock_guard<std::mutex> lock(s_traceMutex);
  if (s_sink) {
    s_sink(record);
    return;
  }
  std::string text = Utf16ToUtf8(record.text);
  std::fprintf(stderr, "%s(%d): %s%s", record.file.c_str(), record.line,
               record.assertion ? "assertion failed: " : "", text.c_str());
  if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
}

}  // namespace

TraceSink SetTraceSink(TraceSink sink) {
  std::lock_guard<std::mutex> lock(s_traceMutex);
  TraceSink previous = std::move(s_sink);
  s_sink = std::move(sink);
  return previous;
}

void TraceText(const char* file, int line, std::u16string text) {
  Deliver(TraceRecord{BaseName(file), line, std::move(text), false});
}

void TraceFormat(const char* file, int line, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::u16string text = FormatV(format, args);
  va_end(args);
  TraceText(file, line, std::move(text));
}

void ReportAssertion(const char* file, int line, const char* expression) {
  Deliver(TraceRecord{BaseName(file), line, Utf8ToUtf16(expression), true});
}

}  // namespace platform
