#pragma once
// CKwPigs: drawing state over a device context (colour, pen width, current point, the pen,
// brushes and font it makes) with the drawing methods the executable exports.
#include <afx.h>

// Double to int, halves away from zero.
int Round(double value);

class CKwPigs {
 public:
  CKwPigs();
  ~CKwPigs();

  void Attach(HDC dc);
  void ReleasePenAndBrush();

  COLORREF SetColor(COLORREF color);
  // Kept with the colour calls though nothing in the program calls it.
  void SetBackgroundColor(COLORREF color);
  int SetWidth(int width);
  void SetBkColor(COLORREF color);
  void SetBkMode(int mode);

  void SetStart(int x, int y);
  void Line(int x, int y);
  void LineX(int x);
  void LineY(int y);
  void LineD(int dx, int dy);
  void LineDX(int dx);
  void LineDY(int dy);
  void LineDXY(int dx, int dy);

  void Box(int x, int y, int width, int height, int fill);
  void Box(CRect& rect, int fill);
  void Triangle(int x1, int y1, int x2, int y2, int x3, int y3, double angle, bool flag);
  void Triangle(int x0, int y0, int dx1, int dy1, int dx2, int dy2, int dx3, int dy3,
                double angle, bool flag);
  void Polygon(CPoint* points, int count, bool flag);
  void Polygon(CPoint origin, CPoint* points, int count, bool flag);
  void Circle(int x, int y, int radius, bool fill);
  void Ellipse(int x, int y, int radiusX, int radiusY, int mode);
  void EllipseRect(int left, int top, int right, int bottom);
  void Text(int x, int y, CString text);
  void Text(CRect& rect, CString text, UINT format);
  void SetFont(CString face, int height, int weight);
  void Arrow(CPoint from, int width, int length, double degrees);
  void Cross(int x, int y, int size, int width);
  void SetPixel(int x, int y);

 private:
  HDC m_hAttachedDC;
  HPEN m_hSavedPen;
  HBRUSH m_hSavedBrush;
  HFONT m_hSavedFont;
  COLORREF m_crColor;
  int m_nPenWidth;
  int m_nCurrentX;
  int m_nCurrentY;
  HPEN m_hPen;
  HBRUSH m_hBrush;
  HBRUSH m_hHollowBrush;
  HFONT m_hFont;
};
