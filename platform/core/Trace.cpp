#include "core/Trace.h"

#include <cerrno>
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

// Where the records go: the trace file, or standard error.
struct TraceTarget {
  std::FILE* file = stderr;
  const char* path = "";  // the environment's own string, there for the whole run
};

// Appended to, so that two processes on one file (a second start) keep each other's lines;
// line-buffered, so that every line is there even when the process ends abruptly.
TraceTarget OpenTraceFile() {
  const char* path = std::getenv("VANDREL_TRACE");
  if (!path || !*path) return TraceTarget{};
  std::FILE* file = std::fopen(path, "a");
  if (!file) {
    std::fprintf(stderr, "VANDREL_TRACE: cannot write %s; tracing to standard error\n", path);
    return TraceTarget{};
  }
  std::setvbuf(file, nullptr, _IOLBF, 0);
  return TraceTarget{file, path};
}

TraceTarget& Target() {
  static TraceTarget s_target = OpenTraceFile();
  return s_target;
}

// Opened as the process starts, so that the file is there even when nothing traces.
[[maybe_unused]] const TraceTarget& s_openedAtStart = Target();

// Whether the record's line reached the file.
bool Write(std::FILE* file, const TraceRecord& record, const std::string& text) {
  std::fprintf(file, "%s(%d): %s%s", record.file.c_str(), record.line,
               record.assertion ? "assertion failed: " : "", text.c_str());
  if (text.empty() || text.back() != '\n') std::fputc('\n', file);
  return std::fflush(file) == 0 && std::ferror(file) == 0;
}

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
  const std::string text = Utf16ToUtf8(record.text);
  TraceTarget& target = Target();
  if (Write(target.file, record, text) || target.file == stderr) return;
  // A trace file that takes no more (a full disk): said once, and the trace goes on where it
  // can still be read, this record first.
  const int why = errno;
  std::fprintf(stderr, "VANDREL_TRACE: cannot write %s (%s); tracing to standard error\n",
               target.path, std::strerror(why));
  std::fclose(target.file);
  target.file = stderr;
  Write(stderr, record, text);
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
