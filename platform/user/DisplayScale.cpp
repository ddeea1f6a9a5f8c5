#include "user/DisplayScale.h"

#include <algorithm>

#include "winmetrics.h"

namespace platform {

namespace {
constexpr int kHighResolutionSide = 480;
}  // namespace

int DisplayScale() {
  const int shorter = std::min(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  return shorter >= kHighResolutionSide ? 2 : 1;
}

}  // namespace platform
