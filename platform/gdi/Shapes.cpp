// Lines, rectangles, ellipses, polygons, pixels and filled rectangles.
#include <algorithm>

#include "gdi/GdiState.h"
#include "gdi/PixelTarget.h"
#include "gdi/Rasterizer.h"

namespace {

using platform::DeviceContext;
using platform::PixelTarget;

// A default Stroke is invisible, which is what PenOf returns when there is nothing to draw.
struct Stroke {
  bool visible = false;
  int width = 1;
  COLORREF color = 0;
};

struct Fill {
  bool visible = false;
  COLORREF color = 0;
};

// A missing pen object or PS_NULL gives an invisible stroke. Otherwise the pen's width and colour
// are taken as they stand.
Stroke PenOf(const DeviceContext& dc) {
  auto pen = platform::FindObject(dc.pen);
  if (!pen || pen->penStyle == PS_NULL) return Stroke{};
  return Stroke{true, pen->penWidth, pen->color};
}

// Anything that is not a brush object, or a BS_NULL brush, gives an invisible fill, so callers may
// pass any handle.
Fill BrushOf(HGDIOBJ handle) {
  auto brush = platform::FindObject(handle);
  if (!brush || brush->kind != platform::GdiObjectKind::Brush || brush->brushStyle == BS_NULL) {
    return Fill{};
  }
  return Fill{true, brush->color};
}

// Widths 0 and 1 both take the one-pixel path. The spans come in logical coordinates, the same as
// LogicalClip, and FillSpan takes them that way.
void StrokeLine(PixelTarget& target, const Stroke& pen, POINT from, POINT to) {
  if (!pen.visible) return;
  const RECT bounds = target.LogicalClip();
  const auto span = [&](int64_t y, int64_t x0, int64_t x1) {
    target.FillSpan(y, x0, x1, pen.color);
  };
  if (pen.width <= 1) {
    platform::ScanThinLine(from.x, from.y, to.x, to.y, bounds, span);
  } else {
    platform::ScanWideLine(from.x, from.y, to.x, to.y, pen.width, bounds, span);
  }
}

void Normalise(int* low, int* high) {
  if (*low > *high) std::swap(*low, *high);
}

}  // namespace

// previous gets the old position before it is replaced; nothing is drawn.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  platform::GdiCall call;
  auto context = platform::FindDC(dc);
  if (!context) return FALSE;
  if (previous) *previous = context->position;
  context->position = POINT{x, y};
  return TRUE;
}

// The position moves to the end point even when the pen is invisible or the line is clipped away.
BOOL LineTo(HDC dc, int x, int y) {
  platform::GdiCall call;
  auto context = platform::FindDC(dc);
  if (!context) return FALSE;
  PixelTarget target(*context);
  StrokeLine(target, PenOf(*context), context->position, POINT{x, y});
  context->position = POINT{x, y};
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  platform::GdiCall call;
  auto context = platform::FindDC(dc);
  if (!context) return FALSE;
  Normalise(&left, &right);
  Normalise(&top, &bottom);
  // A box of zero width or height still reports success.
  if (left == right || top == bottom) return TRUE;
  PixelTarget target(*context);
  const Stroke pen = PenOf(*context);
  const Fill brush = BrushOf(context->brush);
  if (!pen.visible) {
    if (brush.visible) target.FillRect(left, top, right, bottom, brush.color);
    return TRUE;
  }
  // The pen's bands lie across the edge pixels (left, top, right - 1, bottom - 1) as wide
  // lines do; the brush fills what is inside them.
  const int64_t half = pen.width / 2;
  // Width 3 on left 0, right 10: half is 1, the outer range is -1..10 and the inner range is 2..7,
  // so the side bands -1..1 and 8..10 are centred on 0 and 9. Width 2 gives bands -1..0 and 8..9,
  // one more pixel left, as even-width lines have.
  const int64_t outerLeft = left - half, outerTop = top - half;
  const int64_t outerRight = int64_t{right} - 1 - half + pen.width;
  const int64_t outerBottom = int64_t{bottom} - 1 - half + pen.width;
  const int64_t innerLeft = outerLeft + pen.width, innerTop = outerTop + pen.width;
  const int64_t innerRight = int64_t{right} - 1 - half, innerBottom = int64_t{bottom} - 1 - half;
  // When the bands meet or cross, the whole outer box is pen and the brush is not drawn.
  if (innerLeft >= innerRight || innerTop >= innerBottom) {
    target.FillRect(outerLeft, outerTop, outerRight, outerBottom, pen.color);
    return TRUE;
  }
  if (brush.visible) target.FillRect(innerLeft, innerTop, innerRight, innerBottom, brush.color);
  // The top and bottom bands take the full width and the side bands only the rows between them, so
  // no pixel is written twice.
  target.FillRect(outerLeft, outerTop, outerRight, innerTop, pen.color);
  target.FillRect(outerLeft, innerBottom, outerRight, outerBottom, pen.color);
  target.FillRect(outerLeft, innerTop, innerLeft, innerBottom, pen.color);
  target.FillRect(innerRight, innerTop, outerRight, innerBottom, pen.color);
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  platform::GdiCall call;
  auto context = platform::FindDC(dc);
  if (!context) return FALSE;
  // There is no early return for an empty box; ScanEllipse reports no rows for it.
  Normalise(&left, &right);
  Normalise(&top, &bottom);
  PixelTarget target(*context);
  const Stroke pen = PenOf(*context);
  const Fill brush = BrushOf(context->brush);
  platform::ScanEllipse(
      left, top, right, bottom, pen.visible ? pen.width : 0, target.LogicalClip(),
      [&](int64_t y, int64_t outer0, int64_t outer1, int64_t inner0, int64_t inner1) {
        // An empty inner span means the whole row is ring: pen colour, or nothing when there is no
        // pen.
        if (inner0 >= inner1) {
          if (pen.visible) target.FillSpan(y, outer0, outer1, pen.color);
          return;
        }
        if (brush.visible) target.FillSpan(y, inner0, inner1, brush.color);
        if (pen.visible) {
          target.FillSpan(y, outer0, inner0, pen.color);
          target.FillSpan(y, inner1, outer1, pen.color);
        }
      });
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  platform::GdiCall call;
  auto context = platform::FindDC(dc);
  // Two points pass this check but fill nothing, since ScanPolygon needs three. They still get an
  // outline, drawn both ways.
  if (!context || !points || count < 2) return FALSE;
  PixelTarget target(*context);
  const Fill brush = BrushOf(context->brush);
  if (brush.visible) {
    std::vector<platform::PointD> outline;
    outline.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      outline.push_back(platform::PointD{static_cast<double>(points[i].x),
                                         static_cast<double>(points[i].y)});
    }
    platform::ScanPolygon(outline, target.LogicalClip(),
                          [&](int64_t y, int64_t x0, int64_t x1) {
                            target.FillSpan(y, x0, x1, brush.color);
                          });
  }
  const Stroke pen = PenOf(*context);
  // The fill goes first so the outline lies on top. The modulo adds the closing edge from the last
  // point back to the first.
  for (int i = 0; i < count; ++i) StrokeLine(target, pen, points[i], points[(i + 1) % count]);
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  platform::GdiCall call;
  auto context = platform::FindDC(dc);
  if (!context) return CLR_INVALID;
  PixelTarget target(*context);
  // On success this returns the colour that was passed in.
  return target.SetPixel(x, y, color) ? color : CLR_INVALID;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  platform::GdiCall call;
  auto context = platform::FindDC(dc);
  auto object = platform::FindObject(brush);
  // The handle must be a brush object. A BS_NULL brush still returns 1 without drawing.
  if (!context || !rect || !object || object->kind != platform::GdiObjectKind::Brush) return 0;
  const Fill fill = BrushOf(brush);
  if (fill.visible) {
    PixelTarget target(*context);
    target.FillRect(rect->left, rect->top, rect->right, rect->bottom, fill.color);
  }
  return 1;
}
