// Drawing on a cairo context in the pictograms' one style: flat fills under a dark outline
// of one width, round joins. Every coordinate is in the picture's own pixels.
#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <utility>

namespace demo {

// An opaque colour, each channel from 0 to 1.
struct Rgb {
  double r;
  double g;
  double b;
};

// The colour 0xRRGGBB.
constexpr Rgb Hex(unsigned value) {
  return {static_cast<double>((value >> 16) & 0xFF) / 255.0,
          static_cast<double>((value >> 8) & 0xFF) / 255.0,
          static_cast<double>(value & 0xFF) / 255.0};
}

// The colours every pictogram shares, so that the activities look alike.
namespace palette {
inline constexpr Rgb kOutline = Hex(0x263238);
inline constexpr Rgb kBackground = Hex(0xFFFDF6);
inline constexpr Rgb kWhite = Hex(0xFFFFFF);
inline constexpr Rgb kSkin = Hex(0xF5C6A0);
inline constexpr Rgb kWater = Hex(0x4FC3F7);
inline constexpr Rgb kWaterLight = Hex(0xB3E5FC);
inline constexpr Rgb kMetal = Hex(0xB0BEC5);
inline constexpr Rgb kBubble = Hex(0x64B5F6);
inline constexpr Rgb kGreen = Hex(0x2E9E44);
inline constexpr Rgb kGreenLight = Hex(0xD8F3DC);
}  // namespace palette

// Width of every outline in picture pixels, whatever the transformation in force.
inline constexpr double kOutlineWidth = 7.0;

// Builds one path on the context, in the user space in force, without drawing it.
using PathFn = std::function<void(cairo_t*)>;

// Where a part stands: its origin, turned by angle (radians, clockwise on the picture),
// scaled, and mirrored left to right when asked.
struct Place {
  double x = 0;
  double y = 0;
  double angle = 0;
  double scale = 1;
  bool mirrored = false;
};

// Makes place the user space until the returned guard is dropped.
class PlaceGuard {
 public:
  PlaceGuard(cairo_t* cr, const Place& place);
  ~PlaceGuard();
  PlaceGuard(const PlaceGuard&) = delete;
  PlaceGuard& operator=(const PlaceGuard&) = delete;

 private:
  cairo_t* m_cr;
};

// Sets the source colour.
void SetColour(cairo_t* cr, Rgb colour);

// Paints the whole picture in colour.
void Background(cairo_t* cr, Rgb colour);

// Fills the path with fill, then outlines it.
void FillOutlined(cairo_t* cr, const PathFn& path, Rgb fill, double width = kOutlineWidth,
                  Rgb outline = palette::kOutline);

// Fills the union of closed paths with fill under one outline, with no lines inside it, so
// that parts drawn one by one (a palm and its fingers) read as one shape.
void Silhouette(cairo_t* cr, std::initializer_list<PathFn> parts, Rgb fill,
                double width = kOutlineWidth);

// Fills the path with fill alone.
void Fill(cairo_t* cr, const PathFn& path, Rgb fill);

// Strokes the path with round caps and joins.
void Stroke(cairo_t* cr, const PathFn& path, Rgb colour, double width);

// Strokes an open path as a tube of the given width in fill under an outline (a pipe, a
// handle, a stream of paste).
void Tube(cairo_t* cr, const PathFn& path, Rgb fill, double width);

// Path builders: each adds one closed sub-path (Line one open one) to the current path.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void Capsule(cairo_t* cr, double x0, double y0, double x1, double y1, double width);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);
void Line(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);

}  // namespace demo
