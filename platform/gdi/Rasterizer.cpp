/*
 * Scan-converts polygons, one-pixel lines, wide lines and ellipses into spans of rows, cut to a
 * bounds rectangle by the pixel-centre rule of the header. ScanWideLine turns a thick line into a
 * four-corner polygon and hands it to ScanPolygon. ScanThinLine walks the major axis and joins
 * neighbouring pixels into spans through SpanRun. ScanEllipse works out an outer and an inner
 * half-width for each row and passes both spans to its callback. CeilWithin is the shared step
 * that turns a real edge into the first covered integer pixel and clamps it to bounds.
 */
#include "gdi/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The first integer at or after value, held within [low, high].
int64_t CeilWithin(double value, int64_t low, int64_t high) {
  // The negated comparisons also send NaN to low. Examples in [0, 10]: 2.3 gives 3, 5.0 gives 5 (a
  // pixel centre lying on a left or top edge is inside), -4 gives 0 and 12 gives 10.
  if (!(value > static_cast<double>(low))) return low;
  if (!(value < static_cast<double>(high))) return high;
  return static_cast<int64_t>(std::ceil(value));
}

// Collects single pixels into spans of a row.
class SpanRun {
 public:
  // Holds a reference to span, so a run must not outlive the callback it was built on.
  explicit SpanRun(const SpanFunction& span) : m_span(span) {}
  // Emits the last open run when the scan leaves scope.
  ~SpanRun() { Flush(); }
  // Pixels merge only when they come on the same row at increasing x. A leftward or y-major line
  // therefore sends each pixel as its own one-pixel span.
  void Add(int64_t x, int64_t y) {
    if (m_open && y == m_y && x == m_x1) {
      ++m_x1;
      return;
    }
    Flush();
    m_open = true;
    m_y = y;
    m_x0 = x;
    m_x1 = x + 1;
  }

 private:
  void Flush() {
    if (m_open) m_span(m_y, m_x0, m_x1);
    m_open = false;
  }
  const SpanFunction& m_span;
  bool m_open = false;
  int64_t m_y = 0, m_x0 = 0, m_x1 = 0;
};

}  // namespace

// Fewer than three points, or empty bounds, draw nothing. Rows run from ceil(top) up to
// ceil(bottom), exclusive. So a polygon with y from 0.5 to 3 covers rows 1 and 2.
void ScanPolygon(const std::vector<PointD>& points, const RECT& bounds, const SpanFunction& span) {
  if (points.size() < 3 || bounds.left >= bounds.right || bounds.top >= bounds.bottom) return;
  double top = points[0].y, bottom = points[0].y;
  for (const PointD& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  const int64_t y0 = CeilWithin(top, bounds.top, bounds.bottom);
  const int64_t y1 = CeilWithin(bottom, bounds.top, bounds.bottom);
  std::vector<double> crossings;
  for (int64_t y = y0; y < y1; ++y) {
    const double sample = static_cast<double>(y);
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const PointD& a = points[i];
      const PointD& b = points[(i + 1) % points.size()];
      // Half-open in y, so horizontal edges never cross a row and a vertex shared by two edges is
      // counted once. This keeps crossings paired.
      if ((a.y <= sample && sample < b.y) || (b.y <= sample && sample < a.y)) {
        crossings.push_back(a.x + (sample - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings pair off as inside spans, which gives the alternate rule. Crossings 1.5 and
    // 4.0 give x0 2 and x1 4, that is pixels 2 and 3.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const int64_t x0 = CeilWithin(crossings[i], bounds.left, bounds.right);
      const int64_t x1 = CeilWithin(crossings[i + 1], bounds.left, bounds.right);
      if (x0 < x1) span(y, x0, x1);
    }
  }
}

void ScanThinLine(int x0, int y0, int x1, int y1, const RECT& bounds, const SpanFunction& span) {
  // Differences are taken in 64 bits, so int endpoints far apart cannot overflow.
  const int64_t dx = std::abs(static_cast<int64_t>(x1) - x0);
  const int64_t dy = std::abs(static_cast<int64_t>(y1) - y0);
  const int64_t sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
  const bool xMajor = dx >= dy;
  const int64_t steps = xMajor ? dx : dy;
  const int64_t minor = xMajor ? dy : dx;
  // A zero-length line has only its end point, which is left out, so nothing is drawn.
  if (steps == 0) return;
  // Only the steps whose major coordinate lies in bounds can be seen.
  const int64_t start = xMajor ? x0 : y0;
  const int64_t direction = xMajor ? sx : sy;
  const int64_t low = xMajor ? bounds.left : bounds.top;
  const int64_t high = xMajor ? bounds.right : bounds.bottom;
  int64_t first = 0, last = steps;
  // Step i lies at major coordinate start + direction * i, and this must fall in [low, high).
  // Going left from 10 with bounds [0, 5), first is 6 (x = 4).
  if (direction > 0) {
    first = std::max<int64_t>(first, low - start);
    last = std::min<int64_t>(last, high - start);
  } else {
    first = std::max<int64_t>(first, start - high + 1);
    last = std::min<int64_t>(last, start - low + 1);
  }
  SpanRun run(span);
  for (int64_t i = first; i < last; ++i) {
    // The minor coordinate rounded to nearest, halves forward: the midpoint line.
    const auto offset =
        static_cast<int64_t>((static_cast<__int128>(2) * i * minor + steps) / (2 * steps));
    const int64_t x = xMajor ? x0 + sx * i : x0 + sx * offset;
    const int64_t y = xMajor ? y0 + sy * offset : y0 + sy * i;
    // The minor coordinate can still fall outside bounds, so each pixel is checked before it is
    // added.
    if (y >= bounds.top && y < bounds.bottom && x >= bounds.left && x < bounds.right) run.Add(x, y);
  }
}

void ScanWideLine(int x0, int y0, int x1, int y1, int width, const RECT& bounds,
                  const SpanFunction& span) {
  // A zero-length line draws nothing; this also keeps length from being zero in the divisions
  // below.
  if (x0 == x1 && y0 == y1) return;
  const double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
  const double length = std::hypot(dx, dy);
  const double ux = dx / length, uy = dy / length;
  // Across the line: an even width has its centre half a pixel up or left.
  const double across = width % 2 == 1 ? 0.0 : 0.5;
  // The abs values make the shift always go up or left, whichever way the line runs. Horizontal at
  // y = 5 with width 2: edges at 3.5 and 5.5 give rows 4 and 5. With width 3: edges at 3.5 and 6.5
  // give rows 4 to 6.
  const double shiftX = -across * std::abs(uy), shiftY = -across * std::abs(ux);
  // Along the line: moved back a little, so the start's pixels are in and the end's out.
  constexpr double kEndBias = 1.0 / 1024;
  // Without the bias, a leftward line from x 4 to x 0 would fill 0..3, since left edges are
  // inclusive. With it, the range [1/1024, 4 + 1/1024] gives pixels 1..4.
  const PointD from{x0 + shiftX - ux * kEndBias, y0 + shiftY - uy * kEndBias};
  const PointD to{x1 + shiftX - ux * kEndBias, y1 + shiftY - uy * kEndBias};
  // Half the width along the unit normal, added and subtracted to get the two long sides.
  const double nx = -uy * width / 2.0, ny = ux * width / 2.0;
  ScanPolygon({{from.x + nx, from.y + ny},
               {to.x + nx, to.y + ny},
               {to.x - nx, to.y - ny},
               {from.x - nx, from.y - ny}},
              bounds, span);
}

void ScanEllipse(int left, int top, int right, int bottom, int penWidth, const RECT& bounds,
                 const EllipseRowFunction& row) {
  // An empty box draws nothing.
  if (right <= left || bottom <= top) return;
  // The centre lies midway between the edge pixels. left 0 and right 10 give cx 4.5 and a 5.
  const double cx = (static_cast<double>(left) + right - 1) / 2.0;
  const double cy = (static_cast<double>(top) + bottom - 1) / 2.0;
  const double a = (static_cast<double>(right) - left) / 2.0;
  const double b = (static_cast<double>(bottom) - top) / 2.0;
  // The ring reaches penWidth / 2 - 0.5 beyond the edge and penWidth / 2 + 0.5 within it. For
  // width 1 that is the radius itself outside and the radius minus 1 inside.
  const double grow = penWidth > 0 ? penWidth / 2.0 - 0.5 : 0.0;
  const double shrink = penWidth > 0 ? penWidth / 2.0 + 0.5 : 0.0;
  const double outerA = a + grow, outerB = b + grow;
  const double innerA = a - shrink, innerB = b - shrink;
  // The pixels x with |x - cx| < halfWidth.
  const auto within = [&](double halfWidth, int64_t* x0, int64_t* x1) {
    *x0 = CeilWithin(std::floor(cx - halfWidth) + 1, bounds.left, bounds.right);
    *x1 = CeilWithin(std::ceil(cx + halfWidth), bounds.left, bounds.right);
  };
  const auto halfWidthAt = [](double radiusX, double radiusY, double dy) {
    // Returns -1 for a degenerate radius, or for a row at or beyond the vertical radius.
    if (radiusX <= 0 || radiusY <= 0 || std::abs(dy) >= radiusY) return -1.0;
    const double t = dy / radiusY;
    return radiusX * std::sqrt(1 - t * t);
  };
  const int64_t y0 = CeilWithin(std::floor(cy - outerB) + 1, bounds.top, bounds.bottom);
  const int64_t y1 = CeilWithin(std::ceil(cy + outerB), bounds.top, bounds.bottom);
  for (int64_t y = y0; y < y1; ++y) {
    const double dy = static_cast<double>(y) - cy;
    const double outer = halfWidthAt(outerA, outerB, dy);
    if (outer < 0) continue;
    int64_t outer0, outer1, inner0 = 0, inner1 = 0;
    within(outer, &outer0, &outer1);
    // With no pen the inner span equals the outer one, so the whole row counts as interior.
    const double inner = penWidth > 0 ? halfWidthAt(innerA, innerB, dy) : outer;
    // Where there is no inner chord, inner0 and inner1 stay 0, so the callback sees an empty inner
    // span and the whole row is ring.
    if (inner >= 0) within(inner, &inner0, &inner1);
    // Rows whose outer span is clipped away are not reported.
    if (outer0 < outer1) row(y, outer0, outer1, inner0, inner1);
  }
}

}  // namespace platform
