#include "core/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/Format.h"
#include "core/Utf.h"

namespace platform {
namespace {

std::mutex s_traceMutex;
TraceSink s_sink;

// Appended to, so that two processes on one file (a second start) keep each other's lines;
// line-buffered, so that every line is there even when the process ends abruptly.
std::FILE* OpenTraceFile() {
  const char* path = std::getenv("VANDREL_TRACE");
  if (!path || !*path) return stderr;
  std::FILE* file = std::fopen(path, "a");
  if (!file) {
    std::fprintf(stderr, "VANDREL_TRACE: cannot write %s; tracing to standard error\n", path);
    return stderr;
  }
  std::setvbuf(file, nullptr, _IOLBF, 0);
  return file;
}

std::FILE* TraceFile() {
  static std::FILE* const s_file = OpenTraceFile();
  return s_file;
}

// Opened as the process starts, so that the file is there even when nothing traces.
[[maybe_unused]] std::FILE* const s_openedAtStart = TraceFile();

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
  std::FILE* file = TraceFile();
  std::fprintf(file, "%s(%d): %s%s", record.file.c_str(), record.line,
               record.assertion ? "assertion failed: " : "", text.c_str());
  if (text.empty() || text.back() != '\n') std::fputc('\n', file);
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
