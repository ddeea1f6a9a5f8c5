#include "Preview.h"

#include "Caption.h"
#include "Draw.h"
#include "Image.h"

#include <stdexcept>

namespace demo {

namespace {

constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 640;
constexpr Rgb kScreenGreen = Hex(0x00FF00);
constexpr Rgb kFrameGrey = Hex(0x5A5A5A);
constexpr double kFrameWidth = 12;

// A copy of picture with its caption drawn into its own pixels.
Surface Captioned(cairo_surface_t* picture, const std::string& caption) {
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  Surface copy = NewImage(width, height);
  Context cr = NewContext(copy.get());
  cairo_set_source_surface(cr.get(), picture, 0, 0);
  cairo_paint(cr.get());
  DrawCaption(cr.get(), LayOutCaption(caption, width, height));
  return copy;
}

// Draws picture stretched into the rectangle, with the frame on the rectangle's edges.
void DrawFramed(cairo_t* cr, cairo_surface_t* picture, int x, int y, int width, int height) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, static_cast<double>(width) / cairo_image_surface_get_width(picture),
              static_cast<double>(height) / cairo_image_surface_get_height(picture));
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  SetColour(cr, kFrameGrey);
  cairo_set_line_width(cr, kFrameWidth);
  cairo_rectangle(cr, x, y, width, height);
  cairo_stroke(cr);
}

}  // namespace

void WriteScreenPreview(cairo_surface_t* step, const std::string& stepCaption,
                        cairo_surface_t* done, const std::string& doneCaption,
                        const std::filesystem::path& path) {
  Surface screen = NewImage(kScreenWidth, kScreenHeight);
  Context cr = NewContext(screen.get());
  SetColour(cr.get(), kScreenGreen);
  cairo_paint(cr.get());
  const int stepHeight = 2 * kScreenHeight / 3;
  DrawFramed(cr.get(), Captioned(step, stepCaption).get(), 0, 0, kScreenWidth, stepHeight);
  DrawFramed(cr.get(), Captioned(done, doneCaption).get(), 0, stepHeight, kScreenWidth,
             kScreenHeight / 3);
  if (cairo_surface_write_to_png(screen.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace demo
