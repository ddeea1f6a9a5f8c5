#include "device/CountsSource.h"

#include <mutex>

namespace platform {
namespace {

std::mutex s_mutex;
CountsSource s_source;

}  // namespace

void SetCountsSource(CountsSource source) {
  std::lock_guard<std::mutex> lock(s_mutex);
  s_source = std::move(source);
}

bool CurrentCounts(std::string* line) {
  CountsSource source;
  {
    std::lock_guard<std::mutex> lock(s_mutex);
    source = s_source;
  }
  if (!source) return false;
  *line = source();
  return true;
}

}  // namespace platform
