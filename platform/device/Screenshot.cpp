#include <cairo.h>

#include <cstring>

#include "device/Device.h"

namespace platform {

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
  const bool written = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  return written;
}

}  // namespace platform
