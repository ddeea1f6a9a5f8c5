#include <cstring>

#include "core/DeviceSettings.h"
#include "winbase.h"
#include "winmetrics.h"

namespace {
const char16_t kPlatformType[] = u"PocketPC";
}

// The size is the buffer's in bytes, as the handheld takes it for its text queries.
BOOL SystemParametersInfoW(UINT action, UINT param, PVOID value, UINT) {
  if (action != SPI_GETPLATFORMTYPE || !value) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (param < sizeof kPlatformType) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(value, kPlatformType, sizeof kPlatformType);
  return TRUE;
}

int GetSystemMetrics(int index) {
  const platform::DeviceSettings settings = platform::GetDeviceSettings();
  switch (index) {
    case SM_CXSCREEN:
      return settings.width;
    case SM_CYSCREEN:
      return settings.height;
    default:
      return 0;
  }
}
