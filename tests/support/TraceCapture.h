#pragma once
// Captures every trace and assertion record while it lives.
#include <mutex>
#include <string>
#include <vector>

#include "core/Trace.h"

namespace testing_support {

class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::vector<platform::TraceRecord> Records() const;
  // The trace lines (not the assertions), as UTF-8.
  std::vector<std::string> Lines() const;
  // The failed assertions' source files, e.g. "KwSpeedyString.cpp".
  std::vector<std::string> AssertionFiles() const;
  int AssertionCount() const;
  void Clear();

 private:
  mutable std::mutex m_mutex;
  std::vector<platform::TraceRecord> m_records;
  platform::TraceSink m_previous;
};

}  // namespace testing_support
