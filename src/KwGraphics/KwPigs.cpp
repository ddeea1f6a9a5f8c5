#include "KwPigs.h"

#include <new>

#include "KwAngles.h"

namespace {

// Selects saved back into dc only where own is still selected there: once the caller has
// released the device context (or its handle has come to name another one), it is left
// alone, so nothing is ever selected into a released device context.
void SelectBackIfOwnSelected(HDC dc, UINT type, HGDIOBJ own, HGDIOBJ saved) {
  if (GetCurrentObject(dc, type) == own) SelectObject(dc, saved);
}

}  // namespace

int Round(double value) {
  if (value < 0) return static_cast<int>(value - 0.5);
  return static_cast<int>(value + 0.5);
}

CKwPigs::CKwPigs()
    : m_hAttachedDC(NULL),
      m_hSavedPen(NULL),
      m_hSavedBrush(NULL),
      m_hSavedFont(NULL),
      m_crColor(0),
      m_nPenWidth(1),
      m_nCurrentX(0),
      m_nCurrentY(0),
      m_hPen(NULL),
      m_hBrush(NULL),
      m_hHollowBrush(NULL),
      m_hFont(NULL) {
  LOGBRUSH hollow = {};
  hollow.lbStyle = BS_NULL;
  m_hHollowBrush = CreateBrushIndirect(&hollow);
}

CKwPigs::~CKwPigs() {
  ReleasePenAndBrush();
  DeleteObject(m_hHollowBrush);
  if (m_hFont) {
    SelectBackIfOwnSelected(m_hAttachedDC, OBJ_FONT, m_hFont, m_hSavedFont);
    DeleteObject(m_hFont);
  }
}

void CKwPigs::Attach(HDC dc) {
  m_hAttachedDC = dc;
  if (!m_hPen) m_hSavedPen = static_cast<HPEN>(GetCurrentObject(dc, OBJ_PEN));
  if (!m_hBrush) m_hSavedBrush = static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH));
  if (m_hPen) DeleteObject(m_hPen);
  if (m_hBrush) DeleteObject(m_hBrush);
  m_crColor = 0;
  m_nPenWidth = 1;
  m_hPen = CreatePen(PS_SOLID, 1, 0);
  m_hBrush = CreateSolidBrush(0);
}

void CKwPigs::ReleasePenAndBrush() {
  if (m_hPen) {
    SelectBackIfOwnSelected(m_hAttachedDC, OBJ_PEN, m_hPen, m_hSavedPen);
    DeleteObject(m_hPen);
    m_hPen = NULL;
  }
  if (m_hBrush) {
    SelectBackIfOwnSelected(m_hAttachedDC, OBJ_BRUSH, m_hBrush, m_hSavedBrush);
    DeleteObject(m_hBrush);
    m_hBrush = NULL;
  }
}

COLORREF CKwPigs::SetColor(COLORREF color) {
  if (color == m_crColor) return color;
  ReleasePenAndBrush();
  const COLORREF previous = m_crColor;
  m_crColor = color;
  m_hPen = CreatePen(PS_SOLID, m_nPenWidth, color);
  m_hBrush = CreateSolidBrush(color);
  SelectObject(m_hAttachedDC, m_hPen);
  SelectObject(m_hAttachedDC, m_hBrush);
  ::SetTextColor(m_hAttachedDC, color);
  return previous;
}

void CKwPigs::SetBackgroundColor(COLORREF color) { ::SetBkColor(m_hAttachedDC, color); }

int CKwPigs::SetWidth(int width) {
  if (width == m_nPenWidth) return width;
  ReleasePenAndBrush();
  const int previous = m_nPenWidth;
  m_nPenWidth = width;
  m_hPen = CreatePen(PS_SOLID, width, m_crColor);
  m_hBrush = CreateSolidBrush(m_crColor);
  SelectObject(m_hAttachedDC, m_hPen);
  SelectObject(m_hAttachedDC, m_hBrush);
  return previous;
}

void CKwPigs::SetBkColor(COLORREF color) { ::SetBkColor(m_hAttachedDC, color); }

void CKwPigs::SetBkMode(int mode) { ::SetBkMode(m_hAttachedDC, mode); }

void CKwPigs::SetStart(int x, int y) {
  MoveToEx(m_hAttachedDC, x, y, NULL);
  m_nCurrentX = x;
  m_nCurrentY = y;
}

void CKwPigs::Line(int x, int y) {
  LineTo(m_hAttachedDC, x, y);
  m_nCurrentX = x;
  m_nCurrentY = y;
}

void CKwPigs::LineX(int x) {
  LineTo(m_hAttachedDC, x, m_nCurrentY);
  m_nCurrentX = x;
}

void CKwPigs::LineY(int y) {
  LineTo(m_hAttachedDC, m_nCurrentX, y);
  m_nCurrentY = y;
}

void CKwPigs::LineD(int dx, int dy) {
  LineTo(m_hAttachedDC, m_nCurrentX + dx, m_nCurrentY + dy);
  m_nCurrentX += dx;
  m_nCurrentY += dy;
}

void CKwPigs::LineDX(int dx) {
  LineTo(m_hAttachedDC, m_nCurrentX + dx, m_nCurrentY);
  m_nCurrentX += dx;
}

void CKwPigs::LineDY(int dy) {
  LineTo(m_hAttachedDC, m_nCurrentX, m_nCurrentY + dy);
  m_nCurrentY += dy;
}

void CKwPigs::LineDXY(int dx, int dy) { LineD(dx, dy); }

void CKwPigs::Box(int x, int y, int width, int height, int fill) {
  if (fill != 0) {
    ::Rectangle(m_hAttachedDC, x, y, x + width, y + height);
    return;
  }
  // The horizontal lines reach over the vertical ones by half the pen width at each end,
  // so that the corners of a wide frame are closed.
  const int half = m_nPenWidth / 2;
  SetStart(x - half, y);
  LineDX(width + m_nPenWidth);
  SetStart(x - half, y + height);
  LineDX(width + m_nPenWidth);
  SetStart(x, y);
  LineDY(height);
  SetStart(x + width, y);
  LineDY(height);
}

void CKwPigs::Box(CRect& rect, int fill) {
  Box(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, fill);
}

void CKwPigs::Triangle(int x1, int y1, int x2, int y2, int x3, int y3, double angle,
                       bool flag) {
  // The flag is accepted and passed on by the other forms; the fill is the selected brush.
  (void)flag;
  const double c = cos(angle);
  const double s = sin(angle);
  const int dx2 = x2 - x1, dy2 = y2 - y1, dx3 = x3 - x1, dy3 = y3 - y1;
  POINT corners[3];
  corners[0].x = x1;
  corners[0].y = y1;
  corners[1].x = Round((c * dx2 - s * dy2) + x1);
  corners[1].y = Round((s * dx2 + c * dy2) + y1);
  corners[2].x = Round((c * dx3 - s * dy3) + x1);
  corners[2].y = Round((s * dx3 + c * dy3) + y1);
  ::Polygon(m_hAttachedDC, corners, 3);
}

void CKwPigs::Triangle(int x0, int y0, int dx1, int dy1, int dx2, int dy2, int dx3, int dy3,
                       double angle, bool flag) {
  Triangle(x0 + dx1, y0 + dy1, x0 + dx2, y0 + dy2, x0 + dx3, y0 + dy3, angle, flag);
}

void CKwPigs::Polygon(CPoint* points, int count, bool flag) {
  // As for Triangle, the flag selects nothing.
  (void)flag;
  ::Polygon(m_hAttachedDC, points, count);
}

void CKwPigs::Polygon(CPoint origin, CPoint* points, int count, bool flag) {
  if (count <= 0) return;
  CPoint* moved = new (std::nothrow) CPoint[count];
  if (!moved) return;
  for (int i = 0; i < count; ++i) moved[i] = points[i] + origin;
  Polygon(moved, count, flag);
  delete[] moved;
}

void CKwPigs::Circle(int x, int y, int radius, bool fill) {
  SelectObject(m_hAttachedDC, fill ? m_hBrush : m_hHollowBrush);
  ::Ellipse(m_hAttachedDC, x - radius, y - radius, x + radius, y + radius);
}

void CKwPigs::Ellipse(int x, int y, int radiusX, int radiusY, int mode) {
  // Only mode 1 is defined: the ellipse in its bounding box. Other modes draw nothing.
  if (mode != 1) return;
  ::Ellipse(m_hAttachedDC, x - radiusX, y - radiusY, x + radiusX, y + radiusY);
}

void CKwPigs::EllipseRect(int left, int top, int right, int bottom) {
  ::Ellipse(m_hAttachedDC, left, top, right, bottom);
}

void CKwPigs::Text(int x, int y, CString text) {
  RECT rect = {x, y, 0, 0};
  DrawText(m_hAttachedDC, text, -1, &rect, DT_NOCLIP);
}

void CKwPigs::Text(CRect& rect, CString text, UINT format) {
  DrawText(m_hAttachedDC, text, -1, &rect, format);
}

void CKwPigs::SetFont(CString face, int height, int weight) {
  if (m_hFont) {
    SelectBackIfOwnSelected(m_hAttachedDC, OBJ_FONT, m_hFont, m_hSavedFont);
    DeleteObject(m_hFont);
  }
  m_hFont = CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_MODERN | DEFAULT_PITCH, face);
  m_hSavedFont = static_cast<HFONT>(SelectObject(m_hAttachedDC, m_hFont));
}

void CKwPigs::Arrow(CPoint from, int width, int length, double degrees) {
  const double a = degrees * DEG_TO_RAD;
  const double s = sin(a);
  const double c = cos(a);
  SetWidth(width);
  const int tipX = Round(s * length);
  const int tipY = Round(-c * length);
  SetStart(from.x, from.y);
  LineDXY(tipX, tipY);
  SetWidth(1);
  // The head's half base and length grow with the shaft's width.
  const int f = Round((width / 15.0) * 37.0);
  const int g = Round((width / 15.0) * 50.0);
  Triangle(from.x + tipX, from.y + tipY, 0, 0, -f, g, f, g, a, true);
}

void CKwPigs::Cross(int x, int y, int size, int width) {
  const int previous = SetWidth(width);
  SetStart(x - size, y - size);
  LineDXY(2 * size, 2 * size);
  SetStart(x + size, y - size);
  LineDXY(-2 * size, 2 * size);
  SetWidth(previous);
}

void CKwPigs::SetPixel(int x, int y) { ::SetPixel(m_hAttachedDC, x, y, m_crColor); }
