#pragma once
// CPoint, CSize and CRect over POINT, SIZE and RECT.
#include "winrect.h"
#include "wintypes.h"

#include <utility>

class CSize;
class CRect;

class CPoint : public POINT {
 public:
  CPoint() noexcept : POINT{0, 0} {}
  CPoint(int x0, int y0) noexcept : POINT{x0, y0} {}
  CPoint(POINT pt) noexcept : POINT(pt) {}
  inline CPoint(SIZE size) noexcept;

  void Offset(int dx, int dy) noexcept { x += dx, y += dy; }
  bool operator==(POINT pt) const noexcept { return x == pt.x && y == pt.y; }
  bool operator!=(POINT pt) const noexcept { return !(*this == pt); }
  CPoint& operator+=(POINT pt) noexcept { return Offset(pt.x, pt.y), *this; }
  CPoint& operator-=(POINT pt) noexcept { return Offset(-pt.x, -pt.y), *this; }
  inline CPoint& operator+=(SIZE size) noexcept;
  inline CPoint& operator-=(SIZE size) noexcept;
  CPoint operator+(POINT pt) const noexcept { return CPoint(x + pt.x, y + pt.y); }
  CPoint operator-(POINT pt) const noexcept { return CPoint(x - pt.x, y - pt.y); }
  inline CPoint operator+(SIZE size) const noexcept;
  inline CPoint operator-(SIZE size) const noexcept;
  CPoint operator-() const noexcept { return CPoint(-x, -y); }
};

class CSize : public SIZE {
 public:
  CSize() noexcept : SIZE{0, 0} {}
  CSize(int cx0, int cy0) noexcept : SIZE{cx0, cy0} {}
  CSize(SIZE size) noexcept : SIZE(size) {}
  CSize(POINT pt) noexcept : SIZE{pt.x, pt.y} {}

  void SetSize(int cx0, int cy0) noexcept { cx = cx0, cy = cy0; }
  bool operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
  bool operator!=(SIZE size) const noexcept { return !(*this == size); }
  CSize& operator+=(SIZE size) noexcept { return cx += size.cx, cy += size.cy, *this; }
  CSize& operator-=(SIZE size) noexcept { return cx -= size.cx, cy -= size.cy, *this; }
  CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
  CSize operator-() const noexcept { return CSize(-cx, -cy); }
};

inline CPoint::CPoint(SIZE size) noexcept : POINT{size.cx, size.cy} {}
inline CPoint& CPoint::operator+=(SIZE size) noexcept { return Offset(size.cx, size.cy), *this; }
inline CPoint& CPoint::operator-=(SIZE size) noexcept { return Offset(-size.cx, -size.cy), *this; }
inline CPoint CPoint::operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
inline CPoint CPoint::operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }

class CRect : public RECT {
 public:
  CRect() noexcept : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) noexcept : RECT{l, t, r, b} {}
  CRect(const RECT& rect) noexcept : RECT(rect) {}
  CRect(const RECT* rect) noexcept : RECT(*rect) {}
  CRect(POINT topLeft, SIZE size) noexcept
      : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight) noexcept
      : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
  CSize Size() const noexcept { return CSize(Width(), Height()); }
  CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
  operator LPRECT() noexcept { return this; }
  operator LPCRECT() const noexcept { return this; }

  BOOL IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }
  BOOL PtInRect(POINT pt) const noexcept { return ::PtInRect(this, pt); }
  void SetRect(int l, int t, int r, int b) noexcept { ::SetRect(this, l, t, r, b); }
  void SetRectEmpty() noexcept { ::SetRectEmpty(this); }
  void OffsetRect(int dx, int dy) noexcept { ::OffsetRect(this, dx, dy); }
  void OffsetRect(POINT pt) noexcept { ::OffsetRect(this, pt.x, pt.y); }
  void OffsetRect(SIZE size) noexcept { ::OffsetRect(this, size.cx, size.cy); }
  void InflateRect(int dx, int dy) noexcept { ::InflateRect(this, dx, dy); }
  void DeflateRect(int dx, int dy) noexcept { ::InflateRect(this, -dx, -dy); }
  BOOL IntersectRect(LPCRECT a, LPCRECT b) noexcept { return ::IntersectRect(this, a, b); }
  BOOL UnionRect(LPCRECT a, LPCRECT b) noexcept { return ::UnionRect(this, a, b); }
  bool operator==(const RECT& rect) const noexcept { return ::EqualRect(this, &rect); }
  bool operator!=(const RECT& rect) const noexcept { return !::EqualRect(this, &rect); }
  CRect& operator=(const RECT& rect) noexcept { return ::CopyRect(this, &rect), *this; }
};
