/*
 * Tests the surface classes against a simulated device: building the screen surface and its back
 * buffer, teardown order, flip chains, refusing a second primary, loading JPEG pictures,
 * presenting the back buffer at the window's place, and blitting, blending, colour-keying and
 * overlays. The fixture's MakeScreen builds the screen surface, which fills the static pointers
 * that other surfaces read. Fill, Read and Shown write and read pixels directly on the device.
 * Each test therefore makes the screen first and resets every other surface before resetting the
 * screen.
 */
#include <cstdlib>

#include "device/Backends.h"
#include "support/ScreenFixture.h"
#include "support/TempFolder.h"
#include "support/jpeg/JpegWriter.h"

namespace {

using testing_support::Screen;
using testing_support::TraceCapture;

// Adds a helper for plain surfaces and a temporary folder for picture files to the screen fixture.
class KwSurfaceTest : public testing_support::ScreenFixture {
 protected:
  // Creates a standard surface and records a test failure if the constructor reports failure, but
  // still returns the object so the caller can reset it in the usual order.
  static std::unique_ptr<CKwSurface> Box(int width, int height) {
    bool ok = false;
    auto box = std::make_unique<CKwSurface>(KindStandard, CSize(width, height), &ok, nullptr);
    EXPECT_TRUE(ok);
    return box;
  }
  // Pictures are written here, and DevicePath gives the path that the picture constructor is
  // handed.
  testing_support::TempFolder m_folder;
};

TEST_F(KwSurfaceTest, ScreenSurfaceOwnsTheBackBufferAndIsTheWholeScreen) {
  // No front surface may survive from an earlier test, or the screen surface would be refused as a
  // second primary.
  EXPECT_EQ(nullptr, CKwSurface::s_pFrontSurface);
  auto screen = MakeScreen(CSize(320, 200));
  EXPECT_EQ(screen.get(), screen->GetFrontSurface());
  CKwSurface* back = screen->GetBackSurface();
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(KindBackBuffer, back->m_nKind);
  EXPECT_EQ(CSize(320, 200), back->GetSize());
  // The back buffer keeps the requested 320x200 while the screen surface itself spans the whole
  // 480x640 screen.
  EXPECT_TRUE(CKwDirectDraw::s_bFixedBackBufferSize);
  EXPECT_EQ(CSize(480, 640), screen->GetSize());
  EXPECT_EQ(CKwDirectDraw::s_pDDPrimary, screen->m_pSurface);
  EXPECT_EQ(CKwDirectDraw::s_pDDBack, back->m_pSurface);
  EXPECT_EQ(0xFFFFFFFFu, screen->m_dwColourKey);
  EXPECT_EQ(255, screen->m_nAlpha);
  // Half the back buffer's size: 320 / 2 = 160 and 200 / 2 = 100.
  EXPECT_EQ(CPoint(160, 100), screen->GetBackBufferCentre());
  screen.reset();
}

// The names of the witnessed objects, in the order they were released.
std::vector<std::string> g_released;

// Stands in for a DirectDraw object and notes its release; everything else goes to the real
// object.
class DirectDrawWitness final : public IDirectDraw {
 public:
  explicit DirectDrawWitness(IDirectDraw* real) : m_real(real) {}
  ~DirectDrawWitness() override = default;
  HRESULT QueryInterface(REFIID iid, void** object) override {
    return m_real->QueryInterface(iid, object);
  }
  ULONG AddRef() override { return m_real->AddRef(); }
  ULONG Release() override {
    g_released.push_back("DirectDraw object");
    return m_real->Release();
  }
  HRESULT GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps) override {
    return m_real->GetCaps(driverCaps, emulationCaps);
  }
  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
    return m_real->SetCooperativeLevel(window, flags);
  }
  HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                        IUnknown* outer) override {
    return m_real->CreateSurface(desc, surface, outer);
  }
  HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) override {
    return m_real->WaitForVerticalBlank(flags, event);
  }

 private:
  IDirectDraw* m_real;
};

// The same for a surface.
class SurfaceWitness final : public IDirectDrawSurface {
 public:
  SurfaceWitness(IDirectDrawSurface* real, const char* name) : m_real(real), m_name(name) {}
  ~SurfaceWitness() override = default;
  HRESULT QueryInterface(REFIID iid, void** object) override {
    return m_real->QueryInterface(iid, object);
  }
  ULONG AddRef() override { return m_real->AddRef(); }
  ULONG Release() override {
    g_released.push_back(m_name);
    return m_real->Release();
  }
  HRESULT GetSurfaceDesc(LPDDSURFACEDESC desc) override { return m_real->GetSurfaceDesc(desc); }
  HRESULT GetPixelFormat(LPDDPIXELFORMAT format) override { return m_real->GetPixelFormat(format); }
  HRESULT GetDC(HDC* dc) override { return m_real->GetDC(dc); }
  HRESULT ReleaseDC(HDC dc) override { return m_real->ReleaseDC(dc); }
  HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override {
    return m_real->Lock(rect, desc, flags, event);
  }
  HRESULT Unlock(LPRECT rect) override { return m_real->Unlock(rect); }
  HRESULT Blt(LPRECT dstRect, LPDIRECTDRAWSURFACE source, LPRECT srcRect, DWORD flags,
              LPDDBLTFX fx) override {
    return m_real->Blt(dstRect, source, srcRect, flags, fx);
  }
  HRESULT Flip(LPDIRECTDRAWSURFACE target, DWORD flags) override {
    return m_real->Flip(target, flags);
  }
  HRESULT EnumAttachedSurfaces(LPVOID context, LPDDENUMSURFACESCALLBACK callback) override {
    return m_real->EnumAttachedSurfaces(context, callback);
  }
  HRESULT UpdateOverlay(LPRECT srcRect, LPDIRECTDRAWSURFACE destination, LPRECT dstRect,
                        DWORD flags, LPDDOVERLAYFX fx) override {
    return m_real->UpdateOverlay(srcRect, destination, dstRect, flags, fx);
  }
  HRESULT SetOverlayPosition(LONG x, LONG y) override { return m_real->SetOverlayPosition(x, y); }

 private:
  IDirectDrawSurface* m_real;
  const char* m_name;
};

TEST_F(KwSurfaceTest, TeardownReleasesTheBackBufferFirstThenThePrimary) {
  auto screen = MakeScreen();
  auto box = Box(4, 4);
  // Three instances: the screen surface, its back buffer and the box.
  EXPECT_EQ(3, CKwDirectDraw::s_nInstanceCount);
  EXPECT_EQ(3, platform::LiveSurfaceCount());
  EXPECT_EQ(1, platform::LiveDirectDrawCount());
  // The objects the screen surface holds are witnessed from here on.
  DirectDrawWitness directDraw(CKwDirectDraw::s_pDD);
  SurfaceWitness primary(screen->m_pSurface, "primary surface");
  SurfaceWitness back(screen->GetBackSurface()->m_pSurface, "back buffer");
  // The witnesses forward every call, so the surfaces keep working, but each Release is now noted
  // in g_released; both the static pointers and the surfaces' own m_pSurface must be swapped,
  // since teardown may release through either.
  CKwDirectDraw::s_pDD = &directDraw;
  CKwDirectDraw::s_pDDPrimary = screen->m_pSurface = &primary;
  CKwDirectDraw::s_pDDBack = screen->GetBackSurface()->m_pSurface = &back;
  // Drops anything noted before the witnesses were in place, so only the teardown's releases are
  // compared.
  g_released.clear();
  TraceCapture traces;
  // The box's surface is not witnessed, so resetting it first leaves the list to the screen's own
  // objects.
  box.reset();
  screen.reset();
  EXPECT_EQ(g_released,
            (std::vector<std::string>{"back buffer", "primary surface", "DirectDraw object"}));
  EXPECT_EQ(0, platform::LiveSurfaceCount());
  EXPECT_EQ(0, platform::LiveDirectDrawCount());
  EXPECT_EQ(testing_support::Asserted(0), traces.AssertionCount());
  // The statics are cleared on teardown, so nothing keeps pointing at the stack-allocated
  // witnesses once the test returns.
  EXPECT_EQ(nullptr, CKwDirectDraw::s_pDD);
  EXPECT_EQ(nullptr, CKwDirectDraw::s_pDDBack);
  // A second screen surface after the first is gone starts afresh.
  screen = MakeScreen();
  screen.reset();
}

TEST_F(KwSurfaceTest, FlipChainBackBufferIsTheAttachedBuffer) {
  // A zero size lets the back buffer follow the view, and the flip kind asks for an attached back
  // buffer in place of a separate one.
  auto screen = MakeScreen(CSize(0, 0), KindPrimaryFlip);
  CKwSurface* back = screen->GetBackSurface();
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(CKwDirectDraw::s_pDDBack, back->m_pSurface);
  DDSURFACEDESC desc = Desc();
  ASSERT_EQ(DD_OK, back->m_pSurface->GetSurfaceDesc(&desc));
  EXPECT_EQ(static_cast<DWORD>(DDSCAPS_BACKBUFFER | DDSCAPS_FLIP), desc.ddsCaps.dwCaps);
  // Two surfaces only: the primary and the buffer attached to it.
  EXPECT_EQ(2, platform::LiveSurfaceCount());
  // Presenting flips: the back buffer's frame is shown.
  Fill(back->m_pSurface, [](int, int) { return 0x00336699u; });
  EXPECT_TRUE(screen->Present());
  // The centre of the 480x640 screen.
  EXPECT_EQ(0x336699u, Shown(240, 320));
  screen.reset();
}

TEST_F(KwSurfaceTest, ASecondPrimaryObjectIsRefused) {
  auto screen = MakeScreen();
  TraceCapture traces;
  bool ok = true;
  // Built while the first screen surface is alive, so the constructor must refuse it and take
  // nothing over.
  auto second = std::make_unique<CKwScreenSurface>(KindPrimaryBlit, CSize(480, 640), &m_view, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(nullptr, second->m_pSurface);
  EXPECT_EQ(screen.get(), CKwSurface::s_pFrontSurface);
  // Destroying the refused object must not clear the static back surface or release the first
  // screen's surfaces, as the next two checks show.
  second.reset();
  EXPECT_NE(nullptr, CKwSurface::s_pBackSurface);
  EXPECT_EQ(2, platform::LiveSurfaceCount());
  screen.reset();
}

TEST_F(KwSurfaceTest, CreateWithAnUnknownKindHoldsNothing) {
  auto screen = MakeScreen();
  bool ok = true;
  // Kind 7 matches none of the kinds used here, so construction fails but the defaults for key and
  // alpha are still set.
  CKwSurface odd(7, CSize(4, 4), &ok, NULL);
  EXPECT_FALSE(ok);
  EXPECT_EQ(nullptr, odd.m_pSurface);
  EXPECT_EQ(0xFFFFFFFFu, odd.m_dwColourKey);
  EXPECT_EQ(255, odd.m_nAlpha);
  screen.reset();
}

// Bands of 16 rows: red, green, blue, white, and again.
uint32_t Bands(int, int y) {
  // For example y = 20 gives 20 / 16 = 1, green, and y = 70 gives 4 % 4 = 0, red again.
  static const uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  return kColours[(y / 16) % 4];
}

TEST_F(KwSurfaceTest, PictureLoadsAtItsOwnSizeRowByRow) {
  auto screen = MakeScreen();
  // 37 pixels: 148 bytes a decoded row, fewer than the surface's pitch.
  m_folder.Write("B00001.jpg", testing_support::EncodeJpeg(37, 64, Bands));
  TraceCapture traces;
  bool ok = false;
  CKwSurface picture(CString(m_folder.DevicePath("B00001.jpg").c_str()), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(KindStandard, picture.m_nKind);
  EXPECT_EQ(CSize(37, 64), picture.GetSize());
  EXPECT_EQ(0xFFFFFFFFu, picture.m_dwColourKey);
  EXPECT_EQ(255, picture.m_nAlpha);
  DDSURFACEDESC desc = Desc();
  ASSERT_EQ(DD_OK, picture.m_pSurface->GetSurfaceDesc(&desc));
  // The pitch is wider than the 148 bytes of a decoded row, so a single block copy would skew the
  // picture.
  EXPECT_GT(desc.lPitch, 4 * 37);
  // Read returns the pixels packed row after row without the pitch, hence the y * 37 + x index.
  const std::vector<uint32_t> pixels = Read(picture.m_pSurface);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 37; ++x) {
      const uint32_t pixel = pixels[static_cast<size_t>(y * 37 + x)];
      // Every loaded pixel must come out fully opaque.
      ASSERT_EQ(0xFFu, pixel >> 24) << x << "," << y;
      if (y % 16 < 2 || y % 16 > 13) continue;  // the codec blurs the band edges
      const uint32_t expected = Bands(x, y);
      for (int shift : {0, 8, 16}) {
        // JPEG is lossy, so each colour channel may be off by up to 6.
        ASSERT_NEAR(static_cast<int>((expected >> shift) & 0xFF),
                    static_cast<int>((pixel >> shift) & 0xFF), 6)
            << x << "," << y;
      }
    }
  }
  EXPECT_EQ(testing_support::Traced({"Standard Surface: Pixel Depth = 32\n"}), traces.Lines());
  screen.reset();
}

TEST_F(KwSurfaceTest, MissingAndBrokenPicturesFailQuietly) {
  auto screen = MakeScreen();
  // A short file that is not a complete picture, so decoding must fail after the file has opened.
  m_folder.Write("broken.jpg", "\xFF\xD8\xFF\xE0 not much of a picture");
  for (const char* name : {"missing.jpg", "broken.jpg"}) {
    TraceCapture traces;
    bool ok = true;
    auto picture = std::make_unique<CKwSurface>(CString(m_folder.DevicePath(name).c_str()), &ok);
    EXPECT_FALSE(ok) << name;
    EXPECT_EQ(nullptr, picture->m_pSurface);
    EXPECT_TRUE(traces.Lines().empty());
    EXPECT_EQ(testing_support::Asserted(0), traces.AssertionCount());
    picture.reset();
    // Each failed load must leave no COM object behind.
    EXPECT_EQ(0, platform::LiveComObjectCount());
  }
  screen.reset();
}

TEST_F(KwSurfaceTest, PresentShowsTheBackBufferAtTheWindowsPlace) {
  struct Case {
    int screenWidth;
    int viewWidth;
  };
  // A view as wide as the screen, and an odd view width on a slightly wider screen.
  for (const Case& c : {Case{480, 480}, Case{482, 481}}) {
    SCOPED_TRACE(c.viewWidth);
    Screen wide;
    wide.width = c.screenWidth;
    Reopen(wide);
    // The view window's width decides the width the back buffer is shown at.
    MoveWindow(m_viewWindow, 0, 0, c.viewWidth, 640, FALSE);
    auto screen = MakeScreen(CSize(c.viewWidth, 640));
    CKwSurface* back = screen->GetBackSurface();
    // Each pixel holds its column in the bits from 8 up and its row modulo 256 in the low byte.
    Fill(back->m_pSurface, [](int x, int y) { return static_cast<uint32_t>(x << 8 | y % 256); });
    EXPECT_TRUE(screen->Present());
    // Even: 1:1. Odd: the centred 480 columns stretched to 481, one of them shown twice.
    const std::vector<uint32_t> shown = platform::GetDevice().ShownPixels();
    std::vector<int> columns;
    for (int x = 0; x < c.viewWidth; ++x) {
      // Reads row 7 of what is shown and recovers the source column of each shown pixel.
      columns.push_back(
          static_cast<int>((shown[static_cast<size_t>(7 * c.screenWidth + x)] >> 8) & 0xFFFF));
    }
    EXPECT_EQ(0, columns.front());
    EXPECT_EQ(479, columns.back());
    for (int x = 1; x < c.viewWidth; ++x) {
      // Starting at 0, ending at 479 and stepping by 0 or 1 means exactly one column repeats when
      // the view is 481 wide.
      ASSERT_TRUE(columns[x] == columns[x - 1] || columns[x] == columns[x - 1] + 1) << x;
    }
    EXPECT_EQ(7u, Shown(c.viewWidth / 2, 7) & 0xFF);
    if (c.viewWidth == 481) {
      // Column 481 lies past the view on the 482-wide screen and must stay black.
      EXPECT_EQ(0u, Shown(481, 7));
    }
    // The last row, 639, keeps its low byte 639 % 256 = 127 and column 5.
    EXPECT_EQ(static_cast<uint32_t>(5 << 8 | (639 % 256)), Shown(5, 639));
    screen.reset();
  }
}

TEST_F(KwSurfaceTest, PresentWhileCoveredChangesNothing) {
  auto screen = MakeScreen();
  Fill(screen->GetBackSurface()->m_pSurface, [](int, int) { return 0x00FF00FFu; });
  // With the popup over the screen, Present still succeeds but draws nothing.
  Popup(RECT{0, 0, 10, 10}, true, true);
  EXPECT_TRUE(screen->Present());
  EXPECT_EQ(0u, Shown(200, 200));
  screen.reset();
}

TEST_F(KwSurfaceTest, ABackBufferSmallerThanTheWindowIsShownCentredAtItsSize) {
  auto screen = MakeScreen(CSize(200, 100));
  Fill(screen->GetBackSurface()->m_pSurface, [](int, int) { return 0x00ABCDEFu; });
  EXPECT_TRUE(screen->Present());
  // Centred in 480x640: (480 - 200) / 2 = 140 and (640 - 100) / 2 = 270, so the picture covers
  // columns 140 to 339 and rows 270 to 369; the next checks probe one pixel past each edge.
  EXPECT_EQ(0xABCDEFu, Shown(140, 270));
  EXPECT_EQ(0xABCDEFu, Shown(339, 369));
  EXPECT_EQ(0u, Shown(139, 270));
  EXPECT_EQ(0u, Shown(340, 369));
  EXPECT_EQ(0u, Shown(200, 370));
  screen.reset();
}

TEST_F(KwSurfaceTest, BltAtDrawsAtTheSizeAskedFor) {
  auto screen = MakeScreen(CSize(200, 100));
  CKwSurface* back = screen->GetBackSurface();
  auto box = Box(10, 5);
  Fill(box->m_pSurface, [](int, int) { return 0xFF00FF00u; });
  struct Case {
    CSize size;
    CRect drawn;
    int assertions;
  };
  // A size of -1, -1 draws at the source's own 10x5, giving 3..13 by 4..9; 100x50 stretches to
  // 3..103 by 4..54; a zero width draws nothing and asserts once.
  for (const Case& c :
       {Case{CSize(-1, -1), CRect(3, 4, 13, 9), 0}, Case{CSize(100, 50), CRect(3, 4, 103, 54), 0},
        Case{CSize(0, 50), CRect(0, 0, 0, 0), 1}}) {
    Fill(back->m_pSurface, [](int, int) { return 0u; });
    TraceCapture traces;
    back->BltAt(box.get(), 3, 4, c.size);
    EXPECT_EQ(testing_support::Asserted(c.assertions), traces.AssertionCount());
    const std::vector<uint32_t> pixels = Read(back->m_pSurface);
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 200; ++x) {
        const bool inside = c.drawn.PtInRect(CPoint(x, y)) != FALSE;
        // The alpha byte is masked off because the box was filled with an alpha of 0xFF.
        ASSERT_EQ(inside ? 0x00FF00u : 0u, pixels[static_cast<size_t>(y * 200 + x)] & 0xFFFFFF)
            << x << "," << y;
      }
    }
  }
  // A source without a surface draws nothing and is reported.
  bool ok = true;
  // The file does not exist, so this surface holds no DirectDraw surface.
  CKwSurface empty(CString(u"\\nowhere\\none.jpg"), &ok);
  TraceCapture traces;
  back->BltAt(&empty, 0, 0, CSize(-1, -1));
  EXPECT_EQ(testing_support::Asserted(1), traces.AssertionCount());
  box.reset();
  screen.reset();
}

TEST_F(KwSurfaceTest, StretchAlphaBlendOntoAPictureSurface) {
  auto screen = MakeScreen();
  auto target = Box(60, 4);
  auto source = Box(101, 4);
  Fill(target->m_pSurface, [](int, int) { return 0xFFFFFFFFu; });
  Fill(source->m_pSurface, [](int, int) { return 0xFFFF0000u; });
  Popup(RECT{0, 0, 480, 640});  // picture surfaces are drawn on all the same
  ASSERT_TRUE(target->BeginDraw());
  // Halving 101 columns covers columns 0 to 50, so column 51 stays white; halving 4 rows covers
  // rows 0 and 1, so row 2, index 120, stays white.
  EXPECT_TRUE(target->DrawSurface(source.get(), CPoint(0, 0), 0.5, 0.5));
  target->EndDraw();
  const std::vector<uint32_t> pixels = Read(target->m_pSurface);
  EXPECT_EQ(0xFF0000u, pixels[50] & 0xFFFFFF);
  EXPECT_EQ(0xFF0000u, pixels[60 + 50] & 0xFFFFFF);
  EXPECT_EQ(0xFFFFFFu, pixels[51] & 0xFFFFFF);
  EXPECT_EQ(0xFFFFFFu, pixels[2 * 60] & 0xFFFFFF);
  // A null source is refused.
  EXPECT_FALSE(target->DrawSurface(NULL, CPoint(0, 0), 1.0, 1.0));
  source.reset();
  target.reset();
  screen.reset();
}

TEST_F(KwSurfaceTest, MakeDarkTransparentSetsOnlyTheAlpha) {
  auto screen = MakeScreen();
  auto picture = Box(3, 1);
  const uint32_t pixels[] = {0x80636363u, 0x00640000u, 0xFF0A0A0Au};
  Fill(picture->m_pSurface, [&](int x, int) { return pixels[x]; });
  // Keying on black rewrites the picture's alpha bytes and stores the key on the screen surface
  // whose method was called.
  screen->SetColourKey(picture.get(), 0x000000);
  EXPECT_EQ(0u, screen->m_dwColourKey);
  // The first and third pixels become alpha 0 and the second alpha 0xFF, while every colour byte
  // is kept.
  EXPECT_EQ((std::vector<uint32_t>{0x00636363u, 0xFF640000u, 0x000A0A0Au}),
            Read(picture->m_pSurface));
  // Clearing puts back the 0xFFFFFFFF that means no key.
  screen->ClearColourKey();
  EXPECT_EQ(0xFFFFFFFFu, screen->m_dwColourKey);
  picture.reset();
  screen.reset();
}

TEST_F(KwSurfaceTest, PerPixelOperationsLeaveSurfacesWithoutAlphaAlone) {
  Screen narrow;
  // A 16-bit screen gives a back buffer without an alpha channel.
  narrow.bitsPerPixel = 16;
  Reopen(narrow);
  auto screen = MakeScreen(CSize(4, 2));
  CKwSurface* back = screen->GetBackSurface();
  Fill(back->m_pSurface, [](int, int) { return 0x1234u; });
  auto box = Box(2, 2);
  EXPECT_FALSE(back->MakeDarkTransparent(back));
  EXPECT_FALSE(back->BlendSoftware(box.get(), 0, 0, 128));
  // Both calls returned false, and all 8 pixels of the 4x2 back buffer are unchanged.
  EXPECT_EQ(std::vector<uint32_t>(8, 0x1234u), Read(back->m_pSurface));
  box.reset();
  screen.reset();
}

TEST_F(KwSurfaceTest, BlendSoftwareMixesAllButTheKeyedPixels) {
  auto screen = MakeScreen();
  auto target = Box(4, 2);
  auto source = Box(2, 1);
  Fill(target->m_pSurface, [](int, int) { return 0x80FF0000u; });
  Fill(source->m_pSurface, [](int x, int) { return x == 0 ? 0xFF0000FFu : 0xFF123456u; });

  // The 2x1 source at (1, 1) lands on indices 5 and 6 of the 4-wide target; index 4 is its
  // neighbour and must stay as it was.
  EXPECT_TRUE(target->BlendSoftware(source.get(), 1, 1, 128));
  std::vector<uint32_t> pixels = Read(target->m_pSurface);
  EXPECT_EQ(0x007F007Fu, pixels[5]);  // means of the channels, rounded down; alpha byte 0
  // Red (0xFF + 0x12) / 2 = 0x88, green 0x34 / 2 = 0x1A and blue 0x56 / 2 = 0x2B.
  EXPECT_EQ(0x00881A2Bu, pixels[6]);
  EXPECT_EQ(0x80FF0000u, pixels[4]);

  // The key is read from the destination surface but matched against source pixels, so the blue
  // source pixel is skipped.
  target->m_dwColourKey = 0x0000FF;
  Fill(target->m_pSurface, [](int, int) { return 0x80FF0000u; });
  EXPECT_TRUE(target->BlendSoftware(source.get(), 0, 0, 255));
  pixels = Read(target->m_pSurface);
  EXPECT_EQ(0x80FF0000u, pixels[0]);  // keyed: untouched, alpha included
  // At 255 the expected bytes fit (s * 255 + d) / 256 rounded down, for example green 0x34 * 255 /
  // 256 = 0x33 and red (0x12 * 255 + 0xFF) / 256 = 0x12.
  EXPECT_EQ(0x00123355u, pixels[1]);

  // Not inside the destination: nothing changes.
  EXPECT_FALSE(target->BlendSoftware(source.get(), 3, 0, 128));
  EXPECT_EQ(pixels, Read(target->m_pSurface));
  source.reset();
  target.reset();
  screen.reset();
}

TEST_F(KwSurfaceTest, OverlaysOnADeviceThatHasThem) {
  Screen overlays;
  overlays.overlay = true;
  Reopen(overlays);
  // The view starts at row 26 and is 614 rows high.
  MoveWindow(m_viewWindow, 0, 26, 480, 614, FALSE);
  auto screen = MakeScreen(CSize(0, 0));
  bool ok = false;
  auto overlay = std::make_unique<CKwSurface>(KindOverlay, CSize(50, 50), &ok, nullptr);
  ASSERT_TRUE(ok);
  // The left half is black and the right half blue.
  Fill(overlay->m_pSurface, [](int x, int) { return x < 25 ? 0u : 0x0000FFu; });

  EXPECT_TRUE(overlay->ShowOverlay(CRect(100, 100, 150, 150), true));
  // The pixel at 100, 100 is in the black left half.
  EXPECT_EQ(0u, Shown(100, 100));  // black is transparent: the screen shows
  EXPECT_EQ(0x0000FFu, Shown(130, 120));
  EXPECT_TRUE(overlay->ShowOverlay(CRect(100, 100, 150, 150), false));
  EXPECT_EQ(0u, Shown(130, 120));

  // The first positioning in the program shows it; later ones only move.
  EXPECT_TRUE(screen->SetOverlayPosition(overlay.get(), 10, 20));
  EXPECT_FALSE(CKwScreenSurface::s_bFirstOverlayUpdate);
  EXPECT_EQ(0x0000FFu, Shown(10 + 30, 46));
  EXPECT_EQ(0x0000FFu, Shown(10 + 49, 46 + 49));
  EXPECT_EQ(0u, Shown(10 + 50, 46));
  // Row 300 is covered here, so this call places the overlay in screen coordinates without the
  // view's 26-row offset.
  EXPECT_TRUE(overlay->SetOverlayPosition(200, 300));
  EXPECT_EQ(0x0000FFu, Shown(230, 300));

  auto other = std::make_unique<CKwSurface>(KindOverlay, CSize(50, 50), &ok, nullptr);
  Fill(other->m_pSurface, [](int, int) { return 0x00FF00u; });
  // The first-update flag is already clear, so this call only moves the new overlay without
  // showing it.
  EXPECT_TRUE(screen->SetOverlayPosition(other.get(), 0, 0));
  EXPECT_EQ(0u, Shown(5, 30));  // never shown

  other.reset();
  overlay.reset();
  // Destroying the overlay takes it off the screen.
  EXPECT_EQ(0u, Shown(230, 300));
  screen.reset();
}

TEST_F(KwSurfaceTest, OverlaysOnADeviceWithoutThem) {
  auto screen = MakeScreen();
  TraceCapture traces;
  bool ok = true;
  CKwSurface overlay(KindOverlay, CSize(50, 50), &ok, NULL);
  EXPECT_FALSE(ok);
  EXPECT_EQ(nullptr, overlay.m_pSurface);
  // The device has no overlay support, so creation fails and the device's error name is traced.
  EXPECT_EQ(testing_support::Traced({"DDERR_INVALIDPARAMS\n"}), traces.Lines());
  screen.reset();
}

TEST_F(KwSurfaceTest, PresentPutsTheBackBufferAtTheViewsPlaceBelowTheTaskbar) {
  MoveWindow(m_viewWindow, 0, 26, 480, 614, FALSE);
  auto screen = MakeScreen(CSize(0, 0));
  ASSERT_EQ(CSize(480, 614), screen->GetBackSurface()->GetSize());
  const uint32_t kBefore = 0x123456;
  // Filling the primary first makes the rows above the view recognisable after Present.
  Fill(screen->m_pSurface, [&](int, int) { return kBefore; });
  // Each pixel of the back buffer tells where it came from.
  Fill(screen->GetBackSurface()->m_pSurface,
       [](int x, int y) { return static_cast<uint32_t>(x << 12 | y); });
  // A snapshot of what was shown before Present, for the rows that Present must leave alone.
  const std::vector<uint32_t> shownBefore = platform::GetDevice().ShownPixels();
  EXPECT_TRUE(screen->Present());
  const std::vector<uint32_t> framebuffer = Read(screen->m_pSurface);
  const std::vector<uint32_t> shown = platform::GetDevice().ShownPixels();
  for (int y = 0; y < 640; ++y) {
    for (int x = 0; x < 480; ++x) {
      const size_t at = static_cast<size_t>(y * 480 + x);
      // Row y of the screen at or below 26 holds back-buffer row y - 26; rows above keep kBefore.
      const uint32_t expected = y < 26 ? kBefore : static_cast<uint32_t>(x << 12 | (y - 26));
      ASSERT_EQ(expected, framebuffer[at] & 0xFFFFFF) << x << "," << y;
      // Above row 26 the shown pixels must still match the snapshot, not the primary's kBefore.
      ASSERT_EQ(y < 26 ? shownBefore[at] & 0xFFFFFF : expected, shown[at] & 0xFFFFFF)
          << "shown at " << x << "," << y;
    }
  }
  screen.reset();
}

}  // namespace
