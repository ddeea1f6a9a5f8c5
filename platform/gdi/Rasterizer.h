#pragma once
// Aliased scan conversion by the GDI's pixel rules. Coordinates are logical pixels; a
// pixel is covered when its centre (the integer point) is inside the shape, left and top
// edges counting as inside, right and bottom edges not. Work is cut to bounds.
#include <cstdint>
#include <functional>
#include <vector>

#include "wintypes.h"

namespace platform {

struct PointD {
  double x;
  double y;
};

// Receives the covered pixels of row y, [x0, x1).
using SpanFunction = std::function<void(int64_t y, int64_t x0, int64_t x1)>;

// A polygon by the alternate rule.
void ScanPolygon(const std::vector<PointD>& points, const RECT& bounds, const SpanFunction& span);

// A one-pixel line, its last pixel left out.
void ScanThinLine(int x0, int y0, int x1, int y1, const RECT& bounds, const SpanFunction& span);

// A line of the given width with flat ends, its end left out. An odd width is centred on the
// line; an even width has one pixel more above or left of it, so that width w covers
// x - w / 2 to x - w / 2 + w - 1 across the line.
void ScanWideLine(int x0, int y0, int x1, int y1, int width, const RECT& bounds,
                  const SpanFunction& span);

// Rows of the ellipse inscribed in [left, right) x [top, bottom), with a ring of penWidth
// pixels (0: none) centred on its edge pixels: for each row the outer span [outer0, outer1)
// and, inside it, the span within the ring [inner0, inner1) (empty when inner0 >= inner1).
using EllipseRowFunction = std::function<void(int64_t y, int64_t outer0, int64_t outer1,
                                              int64_t inner0, int64_t inner1)>;
void ScanEllipse(int left, int top, int right, int bottom, int penWidth, const RECT& bounds,
                 const EllipseRowFunction& row);

}  // namespace platform
