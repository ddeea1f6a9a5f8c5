/*
 * Judges a picture of 0x00RRGGBB words against a PNG reference read through cairo. Compare sorts
 * each pixel by its largest channel gap into within kChannelTolerance, a text edge or a
 * difference, and gathers counts, a bounding box, the first pixels and a difference image into a
 * Comparison. MatchesPicture turns that into a test result and, on failure, writes the actual
 * picture and the difference image through WritePng; LooksLikeReference reads and compares the
 * same way but writes and reports nothing.
 */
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

// Lets a unique_ptr destroy the surface on every return path, one whose status is an error
// included.
struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;



// The largest gap over the blue, green and red bytes; the top byte is never looked at. E.g.
// 0x102030 against 0x102A28: blue 8, green 10, red 0, so 10.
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

// How far a picture is from its reference.
struct Comparison {
  std::vector<uint32_t> difference;  // the difference image
  std::string listed;                // the first pixels that differ
  // Pixels off by more than kChannelTolerance but no more than kTextEdgeTolerance.
  int textEdges = 0;
  int differences = 0;
  int allowedTextEdges = 0;
  // Half-open: right and bottom are one past the last pixel. With no pixel outside tolerance, left
  // stays width and right stays -1.
  int left = 0, top = 0, right = -1, bottom = -1;  // around every pixel that differs

  // E.g. a 480 x 640 picture with 600 text-edge pixels and no difference matches; with 615 it does
  // not, as 614 are allowed.
  bool Matches() const { return differences == 0 && textEdges <= allowedTextEdges; }
};

// expected and pixels: the same number of pixels, rows of width.
Comparison Compare(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& pixels,
                   int width) {
  const int height = static_cast<int>(pixels.size() / static_cast<size_t>(width));
  Comparison c;
  c.difference.resize(pixels.size());
  c.left = width;
  c.top = height;
  std::ostringstream listed;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const int distance = ChannelDistance(expected[i], pixels[i]);
    // Every pixel first gets its reference colour dimmed; the mask drops bits the shift moves from
    // one channel into the next, e.g. 0x030000 gives 0x000000, not 0x00C000.
    c.difference[i] = (expected[i] >> 2) & 0x3F3F3F;
    if (distance <= kChannelTolerance) continue;
    // Above kChannelTolerance, a gap up to kTextEdgeTolerance counts as a text edge and anything
    // larger as a difference; either mark replaces the dimmed colour.
    const bool textEdge = distance <= kTextEdgeTolerance;
    c.difference[i] = textEdge ? kTextEdgeMark : kDifferenceMark;
    (textEdge ? c.textEdges : c.differences)++;
    const int x = static_cast<int>(i % static_cast<size_t>(width));
    const int y = static_cast<int>(i / static_cast<size_t>(width));
    c.left = std::min(c.left, x);
    c.top = std::min(c.top, y);
    c.right = std::max(c.right, x + 1);
    c.bottom = std::max(c.bottom, y + 1);
    // Tested after the count goes up, so the first kListedPixels pixels of either kind are listed,
    // in row order.
    if (c.textEdges + c.differences <= kListedPixels) {
      listed << "\n  (" << x << ", " << y << "): expected " << Hex(expected[i]) << ", actual "
             << Hex(pixels[i]);
    }
  }
  c.listed = listed.str();
  // A truncated share of all pixels: 0.002 of 307200 (480 x 640) is 614.4, so 614.
  c.allowedTextEdges = static_cast<int>(kTextEdgeShare * static_cast<double>(pixels.size()));
  return c;
}

}  // namespace

bool ReadPng(const std::filesystem::path& path, int* width, int* height,
             std::vector<uint32_t>* pixels) {
  CairoSurface image(cairo_image_surface_create_from_png(path.c_str()));
  // cairo gives back a surface in an error state rather than null for a missing or bad file, so
  // the status is what tells.
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return false;
  const cairo_format_t format = cairo_image_surface_get_format(image.get());
  // These two formats hold one 32-bit word per pixel with red, green and blue in its low three
  // bytes; for ARGB32 the colours kept are cairo's premultiplied ones.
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
  // cairo asks for a flush before its data is written directly and mark_dirty afterwards, so it
  // knows the bytes changed.
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  for (int y = 0; y < height; ++y) {
    // Each row copies width whole words, the top byte landing in the byte RGB24 ignores; pixels
    // must hold width x height words.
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
  // Files of an earlier failing run go first, so a pass leaves none of them behind.
  std::filesystem::remove(actualPath, ignored);
  std::filesystem::remove(diffPath, ignored);
  // Checked before anything is read or written, as Compare indexes both pictures by the same
  // position.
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

  const Comparison c = Compare(expected, pixels, width);
  if (c.Matches()) return ::testing::AssertionSuccess();

  WritePng(actualPath, width, height, pixels);
  WritePng(diffPath, width, height, c.difference);
  return ::testing::AssertionFailure()
         << name << ": " << c.differences << " pixels differ by more than " << kTextEdgeTolerance
         << ", " << c.textEdges << " (of " << c.allowedTextEdges << " allowed) by more than "
         << kChannelTolerance << ", within (" << c.left << ", " << c.top << ")-(" << c.right
         << ", " << c.bottom << ")" << c.listed << "\n  actual: " << actualPath
         << "\n  difference: " << diffPath;
}

bool LooksLikeReference(const std::string& name, int width, int height,
                        const std::vector<uint32_t>& pixels) {
  int referenceWidth = 0;
  int referenceHeight = 0;
  std::vector<uint32_t> expected;
  // The order of the && terms matters: the size is checked before reading, and the dimensions
  // before Compare, which indexes the reference by the picture's positions.
  return pixels.size() == static_cast<size_t>(width) * height &&
         ReadPng(std::filesystem::path(VANDREL_REFERENCE_DIR) / (name + ".png"), &referenceWidth,
                 &referenceHeight, &expected) &&
         referenceWidth == width && referenceHeight == height &&
         Compare(expected, pixels, width).Matches();
}

}  // namespace testing_support
