// Stock objects, pens and brushes, selection and deletion.
#include "core/Trace.h"
#include "gdi/GdiState.h"

namespace {

using platform::GdiObject;
using platform::GdiObjectKind;

HGDIOBJ* SlotOf(platform::DeviceContext& dc, GdiObjectKind kind) {
  switch (kind) {
    case GdiObjectKind::Pen:
      return &dc.pen;
    case GdiObjectKind::Brush:
      return &dc.brush;
    case GdiObjectKind::Font:
      break;
  }
  return &dc.font;
}

}  // namespace

HGDIOBJ GetStockObject(int object) {
  platform::GdiCall call;
  return platform::StockObject(object);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  platform::GdiCall call;
  if (style == PS_NULL) return static_cast<HPEN>(platform::StockObject(NULL_PEN));
  if (style != PS_SOLID) return nullptr;
  auto pen = std::make_shared<GdiObject>();
  pen->kind = GdiObjectKind::Pen;
  pen->penStyle = PS_SOLID;
  pen->penWidth = width < 1 ? 1 : width;  // width 0 is the one-pixel pen
  pen->color = color;
  return static_cast<HPEN>(platform::AddObject(std::move(pen)));
}

namespace {

HBRUSH MakeSolidBrush(COLORREF color) {
  auto brush = std::make_shared<GdiObject>();
  brush->kind = GdiObjectKind::Brush;
  brush->brushStyle = BS_SOLID;
  brush->color = color;
  return static_cast<HBRUSH>(platform::AddObject(std::move(brush)));
}

}  // namespace

HBRUSH CreateSolidBrush(COLORREF color) {
  platform::GdiCall call;
  return MakeSolidBrush(color);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  platform::GdiCall call;
  if (!brush) return nullptr;
  if (brush->lbStyle == BS_NULL) return static_cast<HBRUSH>(platform::StockObject(NULL_BRUSH));
  if (brush->lbStyle != BS_SOLID) return nullptr;
  return MakeSolidBrush(brush->lbColor);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  platform::GdiCall call;
  auto context = platform::FindDC(dc);
  auto selected = platform::FindObject(object);
  if (!context || !selected) return nullptr;
  HGDIOBJ* slot = SlotOf(*context, selected->kind);
  HGDIOBJ previous = *slot;
  *slot = object;
  return previous;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  platform::GdiCall call;
  auto context = platform::FindDC(dc);
  if (!context) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return context->pen;
    case OBJ_BRUSH:
      return context->brush;
    case OBJ_FONT:
      return context->font;
    default:
      return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ object) {
  platform::GdiCall call;
  auto found = platform::FindObject(object);
  if (!found) return FALSE;
  if (found->stock) return TRUE;
  if (platform::IsSelectedAnywhere(object)) {
    platform::TraceFormat(__FILE__, __LINE__,
                          u"DeleteObject refused: object %p is selected in a device context\n",
                          object);
    return FALSE;
  }
  platform::RemoveObject(object);
  return TRUE;
}
