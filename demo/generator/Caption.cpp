#include "Caption.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace demo {

namespace {

// The caption colour: RGB 1, 1, 1.
constexpr double kCaptionGrey = 1.0 / 255.0;
// Font size at which the face's extents are read; large, so that rounding does not matter.
constexpr double kMeasureSize = 1000.0;

// Selects the caption face at the size whose ascent plus descent is one line's cell height,
// and returns the ascent at that size.
double SelectCaptionFont(cairo_t* cr) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, kMeasureSize);
  cairo_font_extents_t extents;
  cairo_font_extents(cr, &extents);
  const double cell = extents.ascent + extents.descent;
  cairo_set_font_size(cr, kMeasureSize * kCaptionLineHeight / cell);
  return std::round(kCaptionLineHeight * extents.ascent / cell);
}

}  // namespace

CaptionBlock LayOutCaption(const std::string& caption, int width, int height) {
  CaptionBlock block;
  std::istringstream lines(caption);
  for (std::string line; std::getline(lines, line);) block.lines.push_back(line);

  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  SelectCaptionFont(cr);
  double widest = 0;
  for (const std::string& line : block.lines) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, line.c_str(), &extents);
    widest = std::max(widest, extents.x_advance);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);

  block.width = static_cast<int>(std::ceil(widest));
  block.height = kCaptionLineHeight * static_cast<int>(block.lines.size());
  block.left = width / 2 - block.width / 2;
  block.top = height / 2 - block.height / 2;
  return block;
}

void DrawCaption(cairo_t* cr, const CaptionBlock& block) {
  cairo_save(cr);
  const double ascent = SelectCaptionFont(cr);
  cairo_set_source_rgb(cr, kCaptionGrey, kCaptionGrey, kCaptionGrey);
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    cairo_move_to(cr, block.left, block.top + kCaptionLineHeight * static_cast<double>(i) + ascent);
    cairo_show_text(cr, block.lines[i].c_str());
  }
  cairo_restore(cr);
}

}  // namespace demo
