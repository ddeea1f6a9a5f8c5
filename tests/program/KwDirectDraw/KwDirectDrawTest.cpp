#include <wingdi.h>

#include "gdi/GdiAccounting.h"
#include "support/ScreenFixture.h"

namespace {

using testing_support::Screen;
using testing_support::TraceCapture;

class KwDirectDrawTest : public testing_support::ScreenFixture {};

TEST_F(KwDirectDrawTest, TheFirstObjectReadsTheScreenSize) {
  auto screen = MakeScreen();
  EXPECT_EQ(CSize(480, 640), screen->GetScreenSize());
  platform::DeviceSettings changed = platform::GetDeviceSettings();
  changed.width = 240;
  platform::SetDeviceSettings(changed);
  bool ok = false;
  auto box = std::make_unique<CKwSurface>(KindStandard, CSize(4, 4), &ok, nullptr);
  EXPECT_EQ(480, CKwDirectDraw::s_nScreenWidth);
  box.reset();
  screen.reset();
}

TEST_F(KwDirectDrawTest, FrontSurfaceTracesTheCapabilitiesAndDepths) {
  struct Case {
    Screen screen;
    std::vector<std::string> lines;
  };
  Screen onlyFlip16;
  onlyFlip16.bitsPerPixel = 16;
  onlyFlip16.backBuffer = false;
  Screen overlays;
  overlays.overlay = true;
  for (const Case& c :
       {Case{onlyFlip16,
             {"Has Flip Capability\n", "Front Surface: Pixel Depth = 16\n",
              "Back Surface: Pixel Depth = 16\n"}},
        Case{overlays,
             {"Has BackBuffer Capability\n", "Has Flip Capability\n", "Has Overlay Capability\n",
              "Front Surface: Pixel Depth = 32\n", "Back Surface: Pixel Depth = 32\n"}}}) {
    Reopen(c.screen);
    TraceCapture traces;
    auto screen = MakeScreen();
    EXPECT_EQ(testing_support::Traced(c.lines), traces.Lines());
    EXPECT_EQ(testing_support::Asserted(0), traces.AssertionCount());
    EXPECT_EQ(0, CKwDirectDraw::s_nCooperativeMode);
    EXPECT_EQ(&m_view, CKwDirectDraw::s_pWindow);
    traces.Clear();
    IDirectDrawSurface* picture = screen->CreateStandardSurface(3, 2);
    ASSERT_NE(nullptr, picture);
    picture->Release();
    EXPECT_EQ(testing_support::Traced({"Standard Surface: Pixel Depth = 32\n"}), traces.Lines());
    screen.reset();
  }
}

TEST_F(KwDirectDrawTest, OnlyTheBackBufferBitTracesItsLine) {
  Screen noFlip;
  noFlip.flip = false;
  Reopen(noFlip);
  TraceCapture traces;
  auto screen = MakeScreen();
  EXPECT_EQ(
      testing_support::Traced({"Has BackBuffer Capability\n", "Front Surface: Pixel Depth = 32\n",
                               "Back Surface: Pixel Depth = 32\n"}),
      traces.Lines());
  EXPECT_TRUE(screen->m_bCapsBackBuffer);
  EXPECT_FALSE(screen->m_bCapsFlip);
  EXPECT_FALSE(screen->m_bCapsOverlay);
  screen.reset();
}

TEST_F(KwDirectDrawTest, BackSurfaceIsReplaced) {
  auto screen = MakeScreen();
  CKwSurface* back = screen->GetBackSurface();
  TraceCapture traces;
  ASSERT_TRUE(back->CreateBackSurface(480, 536));
  EXPECT_EQ(back->m_pSurface, CKwDirectDraw::s_pDDBack);
  DDSURFACEDESC desc = Desc();
  ASSERT_EQ(DD_OK, CKwDirectDraw::s_pDDBack->GetSurfaceDesc(&desc));
  EXPECT_EQ(480u, desc.dwWidth);
  EXPECT_EQ(536u, desc.dwHeight);
  EXPECT_EQ(2, platform::LiveSurfaceCount());
  EXPECT_EQ(testing_support::Traced({"Back Surface: Pixel Depth = 32\n"}), traces.Lines());
  screen.reset();
}

TEST_F(KwDirectDrawTest, OverlaySurfacesAndTheirErrorNames) {
  auto screen = MakeScreen();
  TraceCapture traces;
  EXPECT_EQ(nullptr, screen->CreateOverlaySurface(50, 50));
  EXPECT_EQ(testing_support::Traced({"DDERR_INVALIDPARAMS\n"}), traces.Lines());
  EXPECT_EQ(testing_support::Asserted(1), traces.AssertionCount());
  screen.reset();

  Screen overlays;
  overlays.overlay = true;
  Reopen(overlays);
  screen = MakeScreen();
  traces.Clear();
  IDirectDrawSurface* overlay = screen->CreateOverlaySurface(50, 50);
  ASSERT_NE(nullptr, overlay);
  EXPECT_EQ(testing_support::Traced({"Overlay Surface: Pixel Depth = 32\n"}), traces.Lines());
  EXPECT_EQ(testing_support::Asserted(0), traces.AssertionCount());
  overlay->Release();
  screen.reset();
}

TEST_F(KwDirectDrawTest, TraceDDErrorNamesTheKnownCodes) {
  const std::pair<HRESULT, const char*> table[] = {
      {static_cast<HRESULT>(0x887602BB), "DDERR_DEVICEDOESNTOWNSURFACE\n"},
      {E_FAIL, "DDERR_GENERIC\n"},
      {static_cast<HRESULT>(0x8876005A), "DDERR_HEIGHTALIGN\n"},
      {static_cast<HRESULT>(0x88760082), "DDERR_INVALIDOBJECT\n"},
      {E_INVALIDARG, "DDERR_INVALIDPARAMS\n"},
      {static_cast<HRESULT>(0x88760096), "DDERR_INVALIDRECT\n"},
      {static_cast<HRESULT>(0x88760243), "DDERR_INVALIDPOSITION\n"},
      {static_cast<HRESULT>(0x88760242), "DDERR_NOOVERLAYDEST\n"},
      {static_cast<HRESULT>(0x88760244), "DDERR_NOTAOVERLAYSURFACE\n"},
      {static_cast<HRESULT>(0x88760241), "DDERR_OVERLAYNOTVISIBLE\n"},
      {E_OUTOFMEMORY, "Guff\n"},
      {DD_OK, "Guff\n"},
  };
  CKwDirectDraw object;
  for (const auto& [result, line] : table) {
    TraceCapture traces;
    object.TraceDDError(result);
    EXPECT_EQ(testing_support::Traced({line}), traces.Lines());
    if (testing_support::kTracesOn) {
      EXPECT_EQ("KwDirectDraw.cpp", traces.Records().at(0).file);
    }
  }
}

TEST_F(KwDirectDrawTest, WindowRectIsTheClientAreaOnTheScreen) {
  MoveWindow(m_viewWindow, 0, 26, 480, 614, FALSE);
  auto screen = MakeScreen(CSize(0, 0));
  EXPECT_EQ(CRect(0, 26, 480, 640), CKwDirectDraw::s_rcWindow);
  EXPECT_EQ(CSize(480, 614), CKwDirectDraw::s_sizeWindow);
  EXPECT_EQ(CRect(0, 26, 480, 640), screen->GetWindowScreenRect());
  // Without a fixed size the back buffer takes the client size.
  EXPECT_FALSE(CKwDirectDraw::s_bFixedBackBufferSize);
  EXPECT_EQ(CSize(480, 614), screen->GetBackSurface()->GetSize());
  EXPECT_DOUBLE_EQ(1.0, screen->GetBackBufferScale());
  screen.reset();
}

TEST_F(KwDirectDrawTest, IsWindowOnScreenTable) {
  auto screen = MakeScreen();
  const std::pair<CRect, bool> table[] = {
      {CRect(0, 0, 480, 640), true},   {CRect(0, 0, 481, 640), false},
      {CRect(-1, 0, 479, 640), false}, {CRect(0, 26, 480, 640), true},
      {CRect(0, 0, 0, 0), false},      {CRect(479, 639, 480, 640), true},
      {CRect(0, 0, 480, 641), false},
  };
  for (const auto& [rect, expected] : table) {
    CKwDirectDraw::s_rcWindow = rect;
    EXPECT_EQ(expected, screen->IsWindowOnScreen())
        << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
  }
  CKwDirectDraw::s_rcWindow = CRect(0, 0, 480, 640);
  screen.reset();
}

TEST_F(KwDirectDrawTest, IsCoveredByVisibleEnabledOverlappingWindowsAboveTheFrame) {
  auto screen = MakeScreen();
  EXPECT_FALSE(screen->IsCovered());
  Popup(RECT{100, 100, 200, 200}, false, true);
  Popup(RECT{100, 100, 200, 200}, true, false);
  // Touching the view's edge only.
  Popup(RECT{480, 0, 560, 100});
  Popup(RECT{0, 640, 100, 700});
  EXPECT_FALSE(screen->IsCovered());
  EXPECT_TRUE(screen->CanDraw());
  const HWND box = Popup(RECT{470, 630, 560, 700});
  EXPECT_TRUE(screen->IsCovered());
  EXPECT_FALSE(screen->CanDraw());
  DestroyWindow(box);
  EXPECT_FALSE(screen->IsCovered());

  EnableWindow(m_frameWindow, FALSE);
  EXPECT_TRUE(screen->IsCovered());
  EnableWindow(m_frameWindow, TRUE);
  ShowWindow(m_frameWindow, SW_HIDE);
  EXPECT_TRUE(screen->IsCovered());
  ShowWindow(m_frameWindow, SW_SHOW);
  EXPECT_FALSE(screen->IsCovered());
  screen.reset();
}

TEST_F(KwDirectDrawTest, TheFirstWindowInTheZOrderIsNotExamined) {
  auto screen = MakeScreen();
  const HWND top = CreateWindowExW(WS_EX_TOPMOST, u"KwTestWindow", u"Top", WS_POPUP | WS_VISIBLE, 0,
                                   0, 480, 640, NULL, NULL, NULL, NULL);
  m_popups.push_back(top);
  SHFullScreen(top, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON);
  ASSERT_EQ(top, GetTopWindow(NULL));
  EXPECT_FALSE(screen->IsCovered());
  screen.reset();
}

TEST_F(KwDirectDrawTest, BeginDrawRefusals) {
  auto screen = MakeScreen();
  CKwSurface* back = screen->GetBackSurface();
  bool ok = false;
  CKwSurface picture(KindStandard, CSize(8, 8), &ok, NULL);
  ASSERT_TRUE(ok);

  Popup(RECT{0, 0, 100, 100});
  const platform::GdiCounts before = platform::GetGdiCounts();
  EXPECT_FALSE(back->BeginDraw());
  EXPECT_EQ(nullptr, back->m_hDC);
  EXPECT_EQ(CSize(480, 640), back->m_sizeSurface);
  EXPECT_EQ(before.calls, platform::GetGdiCounts().calls);
  // A picture surface may be drawn on while the view is covered...
  ASSERT_TRUE(picture.BeginDraw());
  picture.EndDraw();
  // ...but not while the view reaches past the screen's edge.
  MoveWindow(m_viewWindow, 10, 0, 480, 640, FALSE);
  screen->UpdateWindowRect();
  EXPECT_FALSE(picture.BeginDraw());
  EXPECT_EQ(nullptr, picture.m_hDC);
  MoveWindow(m_viewWindow, 0, 0, 480, 640, FALSE);
  screen->UpdateWindowRect();
  screen.reset();
}

TEST_F(KwDirectDrawTest, ClearFillsTheSurfaceAndSetsTheBackground) {
  auto screen = MakeScreen(CSize(6, 4));
  CKwSurface* back = screen->GetBackSurface();
  back->Clear(0x00FF00);
  EXPECT_EQ(nullptr, back->m_hDC);
  for (uint32_t pixel : Read(back->m_pSurface)) EXPECT_EQ(0x00FF00u, pixel & 0xFFFFFF);

  back->Clear(0xFFFFFFFF);
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const uint32_t expected =
      (GetRValue(window) << 16) | (GetGValue(window) << 8) | GetBValue(window);
  for (uint32_t pixel : Read(back->m_pSurface)) EXPECT_EQ(expected, pixel & 0xFFFFFF);

  ASSERT_TRUE(back->BeginDraw());
  back->Clear(0x0000FF);
  EXPECT_NE(nullptr, back->m_hDC);
  EXPECT_EQ(0x0000FFu, ::SetBkColor(back->m_hDC, 0x0000FF));
  back->EndDraw();
  for (uint32_t pixel : Read(back->m_pSurface)) EXPECT_EQ(0xFF0000u, pixel & 0xFFFFFF);

  // Refused: nothing filled, no GDI call.
  Popup(RECT{0, 0, 100, 100});
  const int64_t calls = platform::GetGdiCounts().calls;
  back->Clear(0x123456);
  EXPECT_EQ(calls, platform::GetGdiCounts().calls);
  for (uint32_t pixel : Read(back->m_pSurface)) EXPECT_EQ(0xFF0000u, pixel & 0xFFFFFF);
  screen.reset();
}

TEST_F(KwDirectDrawTest, EndDrawWithoutADeviceContextTracesItsFailure) {
  auto screen = MakeScreen();
  CKwSurface* back = screen->GetBackSurface();
  TraceCapture traces;
  back->EndDraw();
  EXPECT_EQ(testing_support::Traced({"Urk: EndDraw failed!\n"}), traces.Lines());
  EXPECT_EQ(nullptr, back->m_hDC);
  screen.reset();
}

TEST_F(KwDirectDrawTest, MovingSettlesAHundredMillisecondsAfterTheLastStep) {
  auto screen = MakeScreen();
  screen->OnMoving(0, NULL);
  EXPECT_TRUE(CKwDirectDraw::s_bWindowMoving);
  EXPECT_FALSE(screen->CanDraw());
  platform::AdvanceVirtualClock(50);
  screen->OnSizing(0, NULL);
  CKwDirectDraw::MoveTimerProc(NULL, WM_TIMER, CKwDirectDraw::s_nMoveTimerId + 1, 0);
  EXPECT_TRUE(CKwDirectDraw::s_bWindowMoving);
  const platform::Millis start = platform::Now();
  while (CKwDirectDraw::s_bWindowMoving) {
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, NULL, 0, 0));
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(start + 100, platform::Now());
  EXPECT_TRUE(screen->CanDraw());
  screen.reset();
}

TEST_F(KwDirectDrawTest, FullScreenModeMayAlwaysDraw) {
  auto screen = MakeScreen(CSize(0, 0), KindPrimaryFlip);
  EXPECT_EQ(1, CKwDirectDraw::s_nCooperativeMode);
  Popup(RECT{0, 0, 100, 100});
  screen->OnMoving(0, NULL);
  EXPECT_TRUE(screen->CanDraw());
  screen.reset();
}

TEST_F(KwDirectDrawTest, OnSizeRecreatesTheBackBufferUnlessItsSizeIsFixed) {
  auto screen = MakeScreen(CSize(0, 0));
  screen->OnSize(0, 480, 588);
  CKwSurface* back = screen->GetBackSurface();
  EXPECT_EQ(CSize(480, 588), back->m_sizeSurface);
  screen.reset();

  screen = MakeScreen(CSize(480, 640));
  screen->OnSize(0, 480, 588);
  EXPECT_EQ(CSize(480, 640), screen->GetBackSurface()->m_sizeSurface);
  screen.reset();
}

TEST_F(KwDirectDrawTest, BackBufferScaleOfAnEmptyWindowIsZero) {
  auto screen = MakeScreen();
  CKwDirectDraw::s_sizeWindow = CSize(0, 0);
  EXPECT_EQ(0.0, screen->GetBackBufferScale());
  screen.reset();
}

}  // namespace
