/*
 * Checks the platform layer's painting against the Win32 calls. Update regions grow by
 * invalidation and shrink by validation, BeginPaint and EndPaint hand them out and clear them, and
 * a window DC draws on the window's screen place but shows only once released. Hiding or showing
 * windows queues WM_PAINT for what becomes visible. Each test makes recorder windows through the
 * WindowTest fixture, drains the queue with RunUntilIdle before checking, and destroys its windows
 * at the end.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "device/Backends.h"
#include "device/Device.h"
#include "support/Recorder.h"
#include "support/WindowTest.h"

namespace {

using namespace testing_support;

class Paint : public testing_support::WindowTest {};

// Reads one pixel of the presented frame, indexed row by row as y * Width + x; with a width of
// 480, (109,109) is element 109*480+109 = 52429.
uint32_t Shown(int x, int y) {
  platform::Device& device = platform::GetDevice();
  return device.ShownPixels()[static_cast<size_t>(y) * device.Width() + x];
}

TEST_F(Paint, BeginPaintGivesTheUpdateRegionAndEndPaintValidatesIt) {
  const HWND window = MakeRecorder(u"W", RECT{0, 100, 200, 300});
  // Drains the creation messages, so the next check can expect an empty update region.
  testing_support::RunUntilIdle();
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));

  // The union of (10,10,20,20) and (50,0,60,5) is (10,0,60,20), which the next check expects; the
  // second call asks for erasing, which BeginPaint later reports in fErase.
  InvalidateRect(window, At(RECT{10, 10, 20, 20}), FALSE);
  InvalidateRect(window, At(RECT{50, 0, 60, 5}), TRUE);
  EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
  EXPECT_TRUE(SameRect(update, RECT{10, 0, 60, 20})) << "regions are kept as their bounding box";
  // Validating the top 10 rows across the whole width trims the box's top from 0 to 10, leaving
  // (10,10)-(60,20).
  ValidateRect(window, At(RECT{0, 0, 200, 10}));
  GetUpdateRect(window, &update, FALSE);
  EXPECT_TRUE(SameRect(update, RECT{10, 10, 60, 20}));

  MSG msg;
  // The pending update region is what makes the queue report WM_PAINT; once EndPaint validates it,
  // the second PeekMessageW finds nothing.
  ASSERT_TRUE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT{WM_PAINT});
  PAINTSTRUCT paint;
  ASSERT_TRUE(BeginPaint(window, &paint));
  EXPECT_TRUE(SameRect(paint.rcPaint, RECT{10, 10, 60, 20}));
  EXPECT_TRUE(paint.fErase) << "the class has no background to erase it with";
  EndPaint(window, &paint);
  EXPECT_FALSE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
  DestroyWindow(window);
}

TEST_F(Paint, AWindowDcDrawsOnTheWindowsPlaceAndIsPresented) {
  const HWND window = MakeRecorder(u"W", RECT{100, 100, 150, 150});
  testing_support::RunUntilIdle();
  const HDC dc = GetDC(window);
  ASSERT_TRUE(dc);
  const HBRUSH red = CreateSolidBrush(RGB(0xFF, 0, 0));
  // In client coordinates with the client origin at screen (100,100), this covers screen 90 to
  // 109; clipping to the window keeps only 100 to 109, as the checks at 99, 100, 109 and 110 show.
  FillRect(dc, At(RECT{-10, -10, 10, 10}), red);
  DeleteObject(red);
  EXPECT_NE(Shown(100, 100), 0xFF0000u) << "not shown before the DC is released";
  // Releasing the DC is the point where the drawing is presented.
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  EXPECT_EQ(Shown(100, 100), 0xFF0000u);
  EXPECT_EQ(Shown(109, 109), 0xFF0000u);
  EXPECT_NE(Shown(110, 110), 0xFF0000u);
  EXPECT_NE(Shown(99, 99), 0xFF0000u) << "clipped to the window";
  DestroyWindow(window);
}

TEST_F(Paint, AHiddenWindowWaitsAndTheWindowsBelowRepaintWhatAWindowUncovers) {
  const HWND below = MakeRecorder(u"Below", RECT{0, 100, 200, 300});
  const HWND hidden = MakeRecorder(u"Hidden", RECT{0, 0, 10, 10}, WS_POPUP);
  const HWND above = MakeRecorder(u"Above", RECT{50, 150, 100, 200});
  testing_support::RunUntilIdle();
  // A hidden window's invalidation queues no WM_PAINT, so the PM_NOREMOVE peek finds an empty
  // queue.
  InvalidateRect(hidden, NULL, TRUE);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE));

  // Hiding the top window uncovers screen (50,150)-(100,200), which in the lower window's client
  // (origin at screen (0,100)) is (50,50)-(100,100).
  ShowWindow(above, SW_HIDE);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(below, &update, FALSE));
  EXPECT_TRUE(SameRect(update, RECT{50, 50, 100, 100}));
  // Shows the popup without activating it; its earlier invalidation then gives one WM_PAINT, as
  // does the uncovered part of the lower window.
  ShowWindow(hidden, SW_SHOWNA);
  ClearReceived();
  testing_support::RunUntilIdle();
  EXPECT_EQ(ReceivedBy(hidden, {WM_PAINT}).size(), 1u);
  EXPECT_EQ(ReceivedBy(below, {WM_PAINT}).size(), 1u);
  DestroyWindow(below);
  DestroyWindow(hidden);
  DestroyWindow(above);
}

}  // namespace
