#include "support/ReferencePicture.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

namespace testing_support {
namespace {

// Pixels listed in a failure message, at most.
constexpr int kListedPixels = 10;
// In the difference image: matching pixels dimmed to a quarter, differences in colour.
constexpr uint32_t kTextEdgeMark = 0xFFFF00;
constexpr uint32_t kDifferenceMark = 0xFF0000;

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;



int ChannelDistance(uint32_t a, uint32_t b) {
  int distance = 0;
  for (int shift : {0, 8, 16}) {
    const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    distance = std::max(distance, d);
  }
  return distance;
}

std::string Hex(uint32_t value) {
  std::ostringstream out;
  out << "0x" << std::hex << std::uppercase;
  out.width(6);
  out.fill('0');
  out << value;
  return out.str();
}

}  // namespace

bool ReadPng(const std::filesystem::path& path, int* width, int* height,
             std::vector<uint32_t>* pixels) {
  CairoSurface image(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return false;
  const cairo_format_t format = cairo_image_surface_get_format(image.get());
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
  *width = cairo_image_surface_get_width(image.get());
  *height = cairo_image_surface_get_height(image.get());
  const unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  pixels->assign(static_cast<size_t>(*width) * *height, 0);
  for (int y = 0; y < *height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < *width; ++x) (*pixels)[static_cast<size_t>(y) * *width + x] = row[x] & 0xFFFFFF;
  }
  return true;
}

bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<uint32_t>& pixels) {
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  CairoSurface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return false;
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  for (int y = 0; y < height; ++y) {
    std::memcpy(data + static_cast<size_t>(y) * stride, &pixels[static_cast<size_t>(y) * width],
                static_cast<size_t>(width) * 4);
  }
  cairo_surface_mark_dirty(image.get());
  return cairo_surface_write_to_png(image.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

::testing::AssertionResult MatchesReference(const std::string& name, int width, int height,
                                            const std::vector<uint32_t>& pixels) {
  return MatchesPicture(std::filesystem::path(VANDREL_REFERENCE_DIR) / (name + ".png"),
                        VANDREL_REFERENCE_OUTPUT, name, width, height, pixels);
}

::testing::AssertionResult MatchesPicture(const std::filesystem::path& reference,
                                          const std::filesystem::path& output,
                                          const std::string& name, int width, int height,
                                          const std::vector<uint32_t>& pixels) {
  const std::filesystem::path actualPath = output / (name + ".actual.png");
  const std::filesystem::path diffPath = output / (name + ".diff.png");
  std::error_code ignored;
  std::filesystem::remove(actualPath, ignored);
  std::filesystem::remove(diffPath, ignored);
  if (pixels.size() != static_cast<size_t>(width) * height) {
    return ::testing::AssertionFailure() << name << ": " << pixels.size() << " pixels for "
                                         << width << " x " << height;
  }

  int referenceWidth = 0;
  int referenceHeight = 0;
  std::vector<uint32_t> expected;
  if (!ReadPng(reference, &referenceWidth, &referenceHeight, &expected)) {
    WritePng(actualPath, width, height, pixels);
    return ::testing::AssertionFailure()
           << "no reference picture " << reference << "; the actual picture is "
           << actualPath << " (look at it, then scripts/accept-references " << name << ")";
  }
  if (referenceWidth != width || referenceHeight != height) {
    WritePng(actualPath, width, height, pixels);
    return ::testing::AssertionFailure()
           << name << ": the reference is " << referenceWidth << " x " << referenceHeight
           << ", the actual picture " << width << " x " << height << ": " << actualPath;
  }

  std::vector<uint32_t> difference(pixels.size());
  std::ostringstream listed;
  int textEdges = 0;
  int differences = 0;
  int left = width, top = height, right = -1, bottom = -1;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const int distance = ChannelDistance(expected[i], pixels[i]);
    difference[i] = (expected[i] >> 2) & 0x3F3F3F;
    if (distance <= kChannelTolerance) continue;
    const bool textEdge = distance <= kTextEdgeTolerance;
    difference[i] = textEdge ? kTextEdgeMark : kDifferenceMark;
    (textEdge ? textEdges : differences)++;
    const int x = static_cast<int>(i % static_cast<size_t>(width));
    const int y = static_cast<int>(i / static_cast<size_t>(width));
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + 1);
    bottom = std::max(bottom, y + 1);
    if (textEdges + differences <= kListedPixels) {
      listed << "\n  (" << x << ", " << y << "): expected " << Hex(expected[i])
             << ", actual " << Hex(pixels[i]);
    }
  }
  const int allowedTextEdges = static_cast<int>(kTextEdgeShare * static_cast<double>(pixels.size()));
  if (differences == 0 && textEdges <= allowedTextEdges) return ::testing::AssertionSuccess();

  WritePng(actualPath, width, height, pixels);
  WritePng(diffPath, width, height, difference);
  return ::testing::AssertionFailure()
         << name << ": " << differences << " pixels differ by more than " << kTextEdgeTolerance
         << ", " << textEdges << " (of " << allowedTextEdges << " allowed) by more than "
         << kChannelTolerance << ", within (" << left << ", " << top << ")-(" << right << ", "
         << bottom << ")" << listed.str() << "\n  actual: " << actualPath
         << "\n  difference: " << diffPath;
}

}  // namespace testing_support
