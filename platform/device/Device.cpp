#include "device/Device.h"

#include <mutex>

#include "core/Trace.h"
#include "core/Utf.h"

namespace platform {
namespace {

struct Backend {
  const char* name;
  const char* description;
  // Null when the backend cannot open here (no display, ...).
  std::unique_ptr<Device> (*create)(const DeviceSettings& settings);
};

// Tried in this order, unless the settings name one.
const Backend s_backends[] = {
    {"headless", "memory framebuffer, injected input, screenshots", CreateHeadlessDevice},
};

std::mutex s_mutex;
std::unique_ptr<Device> s_device;

void TraceBackend(const char* name, const char16_t* what) {
  TraceFormat(__FILE__, __LINE__, u"Device backend '%s' %s\n", Utf8ToUtf16(name).c_str(), what);
}

std::unique_ptr<Device> OpenDevice(const DeviceSettings& settings) {
  bool named = false;
  if (!settings.backend.empty()) {
    for (const Backend& backend : s_backends) {
      if (settings.backend != backend.name) continue;
      named = true;
      if (auto device = backend.create(settings)) return device;
      TraceBackend(backend.name, u"cannot open here; trying the others");
    }
    if (!named) TraceBackend(settings.backend.c_str(), u"is unknown; trying the others");
  }
  for (const Backend& backend : s_backends) {
    if (auto device = backend.create(settings)) return device;
    TraceBackend(backend.name, u"cannot open here");
  }
  return nullptr;
}

}  // namespace

int BytesPerPixel(PixelFormat format) { return format == PixelFormat::RGB565 ? 2 : 4; }

Device& GetDevice() {
  std::lock_guard<std::mutex> lock(s_mutex);
  if (!s_device) s_device = OpenDevice(GetDeviceSettings());
  return *s_device;
}

bool HasDevice() {
  std::lock_guard<std::mutex> lock(s_mutex);
  return s_device != nullptr;
}

void SetDevice(std::unique_ptr<Device> device) {
  std::unique_ptr<Device> previous;
  std::lock_guard<std::mutex> lock(s_mutex);
  previous = std::move(s_device);
  s_device = std::move(device);
}

}  // namespace platform
