#include "gdi/GdiState.h"

#include <array>

#include "core/HandleTable.h"
#include "gdi/FontFace.h"

namespace platform {
namespace {

std::mutex s_mutex;
GdiCounts s_counts;
bool s_stockMade = false;
std::array<HGDIOBJ, SYSTEM_FONT + 1> s_stock{};

// Never destroyed, so that GDI calls stay sound while the program's statics are destroyed.
HandleTable<GdiObject>& Objects() {
  static auto* s_objects = new HandleTable<GdiObject>(0x4744);
  return *s_objects;
}

HandleTable<DeviceContext>& DCs() {
  static auto* s_dcs = new HandleTable<DeviceContext>(0x4443);
  return *s_dcs;
}

void AddStock(int index, GdiObject object) {
  object.stock = true;
  s_stock[index] = Objects().Add(std::make_shared<GdiObject>(std::move(object)));
}

GdiObject StockBrush(int style, COLORREF color) {
  GdiObject brush;
  brush.kind = GdiObjectKind::Brush;
  brush.brushStyle = style;
  brush.color = color;
  return brush;
}

GdiObject StockPen(int style, COLORREF color) {
  GdiObject pen;
  pen.kind = GdiObjectKind::Pen;
  pen.penStyle = style;
  pen.color = color;
  return pen;
}

GdiObjectCount& CountOf(GdiObjectKind kind) {
  switch (kind) {
    case GdiObjectKind::Pen:
      return s_counts.pens;
    case GdiObjectKind::Brush:
      return s_counts.brushes;
    case GdiObjectKind::Font:
      break;
  }
  return s_counts.fonts;
}

void MakeStockObjects() {
  AddStock(WHITE_BRUSH, StockBrush(BS_SOLID, 0xFFFFFF));
  AddStock(LTGRAY_BRUSH, StockBrush(BS_SOLID, 0xC0C0C0));
  AddStock(GRAY_BRUSH, StockBrush(BS_SOLID, 0x808080));
  AddStock(DKGRAY_BRUSH, StockBrush(BS_SOLID, 0x404040));
  AddStock(BLACK_BRUSH, StockBrush(BS_SOLID, 0x000000));
  AddStock(NULL_BRUSH, StockBrush(BS_NULL, 0x000000));
  AddStock(WHITE_PEN, StockPen(PS_SOLID, 0xFFFFFF));
  AddStock(BLACK_PEN, StockPen(PS_SOLID, 0x000000));
  AddStock(NULL_PEN, StockPen(PS_NULL, 0x000000));
  // The system font: the default face at the default height.
  GdiObject font;
  font.kind = GdiObjectKind::Font;
  font.logFont.lfWeight = FW_NORMAL;
  AddStock(SYSTEM_FONT, std::move(font));
}

}  // namespace

GdiLock::GdiLock() : m_lock(s_mutex) {
  if (!s_stockMade) {
    MakeStockObjects();
    s_stockMade = true;
  }
}

GdiCall::GdiCall() { ++s_counts.calls; }

GdiCounts& Counts() { return s_counts; }

GdiCounts GetGdiCounts() {
  GdiLock lock;
  return s_counts;
}

std::shared_ptr<DeviceContext> FindDC(HDC dc) { return DCs().Get(dc); }

HDC AddDC(std::shared_ptr<DeviceContext> dc) {
  HDC handle = DCs().Add<HDC>(std::move(dc));
  if (handle) ++s_counts.dcs.created;
  return handle;
}

bool RemoveDC(HDC dc) {
  if (!DCs().Remove(dc)) return false;
  ++s_counts.dcs.deleted;
  return true;
}

bool IsSelectedAnywhere(HGDIOBJ object) {
  for (const auto& dc : DCs().Objects()) {
    if (dc->pen == object || dc->brush == object || dc->font == object) return true;
  }
  return false;
}

std::shared_ptr<GdiObject> FindObject(HGDIOBJ object) { return Objects().Get(object); }

HGDIOBJ AddObject(std::shared_ptr<GdiObject> object) {
  GdiObjectCount& count = CountOf(object->kind);
  HGDIOBJ handle = Objects().Add(std::move(object));
  if (handle) ++count.created;
  return handle;
}

void RemoveObject(HGDIOBJ object) {
  if (auto removed = Objects().Remove(object)) ++CountOf(removed->kind).deleted;
}

HGDIOBJ StockObject(int index) {
  if (index < 0 || index >= static_cast<int>(s_stock.size())) return nullptr;
  return s_stock[index];
}

std::shared_ptr<FontFace> RealisedFace(GdiObject& font) {
  if (!font.face) font.face = FontFace::Realise(font.logFont);
  return font.face;
}

}  // namespace platform
