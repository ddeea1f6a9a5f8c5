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

// Traces and assertions exist in debug builds only; what a test expects of them follows.
#ifdef _DEBUG
inline constexpr bool kTracesOn = true;
#else
inline constexpr bool kTracesOn = false;
#endif
inline std::vector<std::string> Traced(std::vector<std::string> lines) {
  return kTracesOn ? lines : std::vector<std::string>{};
}
inline int Asserted(int count) { return kTracesOn ? count : 0; }

}  // namespace testing_support
