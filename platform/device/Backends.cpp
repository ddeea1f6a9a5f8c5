#include "device/Backends.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "core/Trace.h"
#include "core/Utf.h"
#include "device/headless/HeadlessDevice.h"
#include "device/sdl/SdlDevice.h"

namespace platform {
namespace {

struct Backend {
  const char* name;
  const char* description;
  // Null, with the reason in whyNot, when the backend cannot open here (no display, ...).
  std::unique_ptr<Device> (*open)(const DeviceSettings& settings, std::string* whyNot);
};

// Tried in this order, after the one the settings ask for.
const Backend s_backends[] = {
    {"sdl", "an SDL2 window, or the whole display", OpenSdlDevice},
    {"headless", "memory framebuffer, injected or scripted input, screenshots", OpenHeadlessDevice},
};

std::mutex s_mutex;
std::unique_ptr<Device> s_device;

void TraceBackend(const std::string& name, const std::string& what) {
  TraceFormat(__FILE__, __LINE__, u"Device backend '%s' %s\n", Utf8ToUtf16(name).c_str(),
              Utf8ToUtf16(what).c_str());
}

// The device, or null with every backend's reason in reasons.
std::unique_ptr<Device> OpenDevice(const DeviceSettings& settings, std::string* reasons) {
  // The script player is part of the headless device, so a script chooses it.
  std::string wanted = settings.backend;
  if (wanted.empty() && !settings.inputScript.empty()) wanted = "headless";
  const Backend* first = nullptr;
  for (const Backend& backend : s_backends)
    if (wanted == backend.name) first = &backend;
  if (!wanted.empty() && !first) {
    TraceBackend(wanted, "is unknown; trying the others");
    *reasons += "  " + wanted + ": no such backend\n";
  }
  auto open = [&](const Backend& backend) {
    std::string whyNot;
    std::unique_ptr<Device> device = backend.open(settings, &whyNot);
    if (!device) {
      TraceBackend(backend.name, "cannot open: " + whyNot);
      *reasons += std::string("  ") + backend.name + ": " + whyNot + "\n";
    }
    return device;
  };
  if (first)
    if (auto device = open(*first)) return device;
  for (const Backend& backend : s_backends) {
    if (&backend == first) continue;
    if (auto device = open(backend)) return device;
  }
  return nullptr;
}

}  // namespace

Device& GetDevice() {
  std::lock_guard<std::mutex> lock(s_mutex);
  if (!s_device) {
    const DeviceSettings settings = GetDeviceSettings();
    std::string reasons;
    s_device = OpenDevice(settings, &reasons);
    if (!s_device) {
      std::fprintf(stderr, "%s: no screen to run on:\n%s", program_invocation_short_name,
                   reasons.c_str());
      std::fflush(stderr);
      std::_Exit(1);
    }
    if (!settings.inputScript.empty() && std::string(s_device->Name()) != "headless")
      std::fprintf(stderr, "%s: only the headless device plays input scripts; %s is ignored\n",
                   program_invocation_short_name, settings.inputScript.c_str());
  }
  return *s_device;
}

bool HasDevice() {
  std::lock_guard<std::mutex> lock(s_mutex);
  return s_device != nullptr;
}

Device* DeviceOfThisWindowThread() {
  std::lock_guard<std::mutex> lock(s_mutex);
  return s_device && s_device->IsWindowThread() ? s_device.get() : nullptr;
}

void WakeWindowThread() {
  // Under the lock: a device being replaced is not deleted meanwhile.
  std::lock_guard<std::mutex> lock(s_mutex);
  if (s_device && !s_device->IsWindowThread()) s_device->Wake();
}

void ApplyFrameToDevice(const FrameRequest& request) {
  std::lock_guard<std::mutex> lock(s_mutex);
  if (s_device) s_device->ApplyFrame(request);
}

void SetDevice(std::unique_ptr<Device> device) {
  Device* current = nullptr;
  {
    std::lock_guard<std::mutex> lock(s_mutex);
    current = s_device.get();
  }
  // Outside the lock and still in place: what the closing device stops may use it meanwhile.
  if (current) current->Close();
  std::unique_ptr<Device> previous;
  std::lock_guard<std::mutex> lock(s_mutex);
  previous = std::move(s_device);
  s_device = std::move(device);
}

}  // namespace platform
