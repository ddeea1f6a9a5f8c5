#include "device/Screenshot.h"

#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace platform {
namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
  // No exception may leave through cairo.
  try {
    bytes->insert(bytes->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

// Writes the bytes as the file at path, whole or not at all: a file that cannot be written
// to the end (a full disk) is removed again.
bool WriteWhole(const std::string& path, const std::vector<unsigned char>& bytes) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(file, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  const bool closed = close(file) == 0;
  if (done == bytes.size() && closed) return true;
  unlink(path.c_str());
  return false;
}

}  // namespace

bool SaveScreenshot(const Device& device, const std::string& path) {
  const int width = device.Width(), height = device.Height();
  const std::vector<uint32_t> shown = device.ShownPixels();
  if (shown.size() != static_cast<size_t>(width) * height) return false;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return false;
  }
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < height; ++y) {
    std::memcpy(data + static_cast<size_t>(y) * stride, &shown[static_cast<size_t>(y) * width],
                static_cast<size_t>(width) * 4);
  }
  cairo_surface_mark_dirty(image);
  // Made in memory first, so that nothing but a whole picture is ever left at path.
  std::vector<unsigned char> png;
  const bool encoded = cairo_surface_write_to_png_stream(image, Append, &png) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  return encoded && WriteWhole(path, png);
}

}  // namespace platform
