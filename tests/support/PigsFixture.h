#pragma once
// Pixel tests of CKwPigs on small memory DCs, with a leak check after each test: no pen,
// brush, font or DC of the test may be left alive.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "KwPigs.h"
#include "gdi/GdiAccounting.h"
#include "support/Canvas.h"
#include "support/GdiLeakCheck.h"

namespace testing_support {

class PigsTest : public ::testing::Test {
 protected:
  void SetUp() override { m_before = platform::GetGdiCounts(); }
  void TearDown() override { ExpectGdiObjectsBack(m_before); }
  static int64_t Calls() { return platform::GetGdiCounts().calls; }
  static platform::GdiCounts Counts() { return platform::GetGdiCounts(); }

 private:
  platform::GdiCounts m_before;
};

// The colours of a canvas after draw ran on it.
inline std::vector<COLORREF> Image(int width, int height, const std::function<void(HDC)>& draw,
                                   POINT origin = POINT{0, 0}) {
  Canvas canvas(width, height, platform::GdiPixelFormat::XRGB8888, origin);
  draw(canvas.Dc());
  std::vector<COLORREF> colours;
  for (int y = -origin.y; y < height - origin.y; ++y)
    for (int x = -origin.x; x < width - origin.x; ++x) colours.push_back(canvas.ColorAt(x, y));
  return colours;
}
// The same drawn by a CKwPigs attached to the canvas.
inline std::vector<COLORREF> PigsImage(int width, int height,
                                       const std::function<void(CKwPigs&)>& draw,
                                       POINT origin = POINT{0, 0}) {
  return Image(
      width, height,
      [&](HDC dc) {
        CKwPigs pigs;
        pigs.Attach(dc);
        draw(pigs);
      },
      origin);
}

// Draws with a pen and a brush of its own, then deletes them.
inline void WithPenAndBrush(HDC dc, int width, COLORREF color, const std::function<void()>& draw) {
  HPEN pen = CreatePen(PS_SOLID, width, color);
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  draw();
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

}  // namespace testing_support
