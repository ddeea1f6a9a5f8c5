#include "support/TraceCapture.h"

#include "core/Utf.h"

namespace testing_support {

TraceCapture::TraceCapture() {
  m_previous = platform::SetTraceSink([this](const platform::TraceRecord& record) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.push_back(record);
  });
}

TraceCapture::~TraceCapture() { platform::SetTraceSink(std::move(m_previous)); }

std::vector<platform::TraceRecord> TraceCapture::Records() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_records;
}

std::vector<std::string> TraceCapture::Lines() const {
  std::vector<std::string> lines;
  for (const auto& record : Records())
    if (!record.assertion) lines.push_back(platform::Utf16ToUtf8(record.text));
  return lines;
}

std::vector<std::string> TraceCapture::AssertionFiles() const {
  std::vector<std::string> files;
  for (const auto& record : Records())
    if (record.assertion) files.push_back(record.file);
  return files;
}

int TraceCapture::AssertionCount() const { return static_cast<int>(AssertionFiles().size()); }

void TraceCapture::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_records.clear();
}

}  // namespace testing_support
