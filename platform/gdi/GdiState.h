#pragma once
// The GDI's objects and device contexts, in handle tables, guarded by one mutex that every
// GDI function holds for its whole run (FreeType is used under it too).
#include <memory>
#include <mutex>

#include "gdi/GdiAccounting.h"
#include "gdi/MemoryDC.h"
#include "wingdi.h"

namespace platform {

class FontFace;

enum class GdiObjectKind { Pen, Brush, Font };

struct GdiObject {
  GdiObjectKind kind = GdiObjectKind::Pen;
  bool stock = false;
  COLORREF color = 0;  // pens and brushes
  int penStyle = PS_SOLID;
  int penWidth = 1;
  int brushStyle = BS_SOLID;
  LOGFONTW logFont{};              // fonts
  std::shared_ptr<FontFace> face;  // fonts: realised from logFont on first use
};

struct DeviceContext {
  PixelBuffer buffer;
  POINT origin{};
  RECT clip{};  // buffer coordinates, within the buffer
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  POINT position{};
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
};

// Holds the GDI mutex; the stock objects exist while it is held.
class GdiLock {
 public:
  GdiLock();
  GdiLock(const GdiLock&) = delete;
  GdiLock& operator=(const GdiLock&) = delete;

 private:
  std::lock_guard<std::mutex> m_lock;
};

// A call of a function of wingdi.h: holds the lock and is counted.
class GdiCall : public GdiLock {
 public:
  GdiCall();
};

// The functions below need a GdiLock held.
GdiCounts& Counts();
std::shared_ptr<DeviceContext> FindDC(HDC dc);
HDC AddDC(std::shared_ptr<DeviceContext> dc);
bool RemoveDC(HDC dc);
// Whether any live DC has the object selected.
bool IsSelectedAnywhere(HGDIOBJ object);

std::shared_ptr<GdiObject> FindObject(HGDIOBJ object);
// Adds a created (not stock) object and counts it; NULL when the table is full.
HGDIOBJ AddObject(std::shared_ptr<GdiObject> object);
// Removes a created object and counts its deletion.
void RemoveObject(HGDIOBJ object);
// The stock object of GetStockObject's index, NULL for an unknown index.
HGDIOBJ StockObject(int index);

// The font object's realised face (made now if needed); null when no font can be loaded.
std::shared_ptr<FontFace> RealisedFace(GdiObject& font);

}  // namespace platform
