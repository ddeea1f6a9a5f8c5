#include "Draw.h"

#include <cmath>
#include <numbers>

namespace demo {

PlaceGuard::PlaceGuard(cairo_t* cr, const Place& place) : m_cr(cr) {
  cairo_save(cr);
  cairo_translate(cr, place.x, place.y);
  cairo_rotate(cr, place.angle);
  cairo_scale(cr, place.mirrored ? -place.scale : place.scale, place.scale);
}

PlaceGuard::~PlaceGuard() { cairo_restore(m_cr); }

void SetColour(cairo_t* cr, Rgb colour) { cairo_set_source_rgb(cr, colour.r, colour.g, colour.b); }

void Background(cairo_t* cr, Rgb colour) {
  SetColour(cr, colour);
  cairo_paint(cr);
}

namespace {

// Strokes the current path at width device pixels: the path is kept in device space, so
// dropping the transformation for the stroke keeps every outline equally thick.
void StrokeInDeviceSpace(cairo_t* cr, Rgb colour, double width) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  SetColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

void FillOutlined(cairo_t* cr, const PathFn& path, Rgb fill, double width, Rgb outline) {
  cairo_new_path(cr);
  path(cr);
  SetColour(cr, fill);
  cairo_fill_preserve(cr);
  StrokeInDeviceSpace(cr, outline, width);
}

void Silhouette(cairo_t* cr, std::initializer_list<PathFn> parts, Rgb fill, double width) {
  for (const PathFn& part : parts) {
    cairo_new_path(cr);
    part(cr);
    StrokeInDeviceSpace(cr, palette::kOutline, 2 * width);
  }
  for (const PathFn& part : parts) Fill(cr, part, fill);
}

void Fill(cairo_t* cr, const PathFn& path, Rgb fill) {
  cairo_new_path(cr);
  path(cr);
  SetColour(cr, fill);
  cairo_fill(cr);
}

void Stroke(cairo_t* cr, const PathFn& path, Rgb colour, double width) {
  cairo_new_path(cr);
  path(cr);
  StrokeInDeviceSpace(cr, colour, width);
}

void Tube(cairo_t* cr, const PathFn& path, Rgb fill, double width) {
  Stroke(cr, path, palette::kOutline, width + 2 * kOutlineWidth);
  Stroke(cr, path, fill, width);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  constexpr double kQuarter = std::numbers::pi / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -kQuarter, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, kQuarter);
  cairo_arc(cr, x + radius, y + h - radius, radius, kQuarter, 2 * kQuarter);
  cairo_arc(cr, x + radius, y + radius, radius, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
}

void Capsule(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
  const double angle = std::atan2(y1 - y0, x1 - x0);
  constexpr double kQuarter = std::numbers::pi / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x1, y1, width / 2, angle - kQuarter, angle + kQuarter);
  cairo_arc(cr, x0, y0, width / 2, angle + kQuarter, angle + 3 * kQuarter);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void Polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  Line(cr, points);
  cairo_close_path(cr);
}

void Line(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  bool first = true;
  for (const auto& [x, y] : points) {
    if (first) {
      cairo_move_to(cr, x, y);
      first = false;
    } else {
      cairo_line_to(cr, x, y);
    }
  }
}

}  // namespace demo
