/*
 * Shows a 2 x 2 overlay over the 8 x 6 screen and checks the composed picture through Shown, while
 * Read of the primary shows that the framebuffer stays grey. SetUp opens a display with overlays
 * allowed, makes the overlay black at its top left and blue elsewhere, and blits a grey picture
 * onto the primary. The tests then cover a keyed overlay that is shown, moved and hidden, an
 * unkeyed overlay stretched over the whole screen that goes away when released, and the updates
 * that are refused.
 */
#include "support/DirectDrawFixture.h"

namespace {

using testing_support::Display;

class OverlayTest : public testing_support::DirectDrawFixture {
 protected:
  void SetUp() override {
    Display display;
    display.overlay = true;
    Open(display);
    m_primary = Primary();
    DDSURFACEDESC desc = Desc();
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OVERLAY;
    desc.dwWidth = 2;
    desc.dwHeight = 2;
    ASSERT_EQ(DD_OK, Create(desc, &m_overlay));
    // A black pixel at the top left, blue elsewhere.
    Fill(m_overlay, [](int x, int y) { return x == 0 && y == 0 ? 0u : 0x000000FFu; });
    // A grey screen under it.
    IDirectDrawSurface* grey = Offscreen(8, 6);
    Fill(grey, [](int, int) { return 0x00808080u; });
    ASSERT_EQ(DD_OK, m_primary->Blt(nullptr, grey, nullptr, DDBLT_WAITNOTBUSY, nullptr));
    grey->Release();
  }
  void TearDown() override {
    // The stretch test releases the overlay itself and sets it to null, so it is not released
    // twice.
    if (m_overlay != nullptr) m_overlay->Release();
    m_primary->Release();
    DirectDrawFixture::TearDown();
  }

  // The effects are all zero apart from dwSize; with this override the tests expect the overlay's
  // black pixel to let the screen show through.
  HRESULT ShowKeyed(RECT at) {
    DDOVERLAYFX fx{};
    fx.dwSize = sizeof(fx);
    return m_overlay->UpdateOverlay(nullptr, m_primary, &at, DDOVER_SHOW | DDOVER_KEYSRCOVERRIDE,
                                    &fx);
  }

  IDirectDrawSurface* m_primary = nullptr;
  IDirectDrawSurface* m_overlay = nullptr;
};

TEST_F(OverlayTest, ShownOverTheScreenWithBlackTransparent) {
  // Before the overlay is shown it has no destination, so it cannot be moved.
  EXPECT_EQ(DDERR_NOOVERLAYDEST, m_overlay->SetOverlayPosition(0, 0));
  // Overlay pixel (0, 0) lands on screen (2, 1) and (1, 0) lands on (3, 1); screen (4, 1) lies
  // outside the rectangle.
  ASSERT_EQ(DD_OK, ShowKeyed(RECT{2, 1, 4, 3}));
  EXPECT_EQ(0x808080u, Shown(2, 1));  // black: the screen shows through
  EXPECT_EQ(0x0000FFu, Shown(3, 1));
  EXPECT_EQ(0x0000FFu, Shown(3, 2));
  EXPECT_EQ(0x808080u, Shown(4, 1));
  // The framebuffer itself is untouched.
  EXPECT_EQ(std::vector<uint32_t>(48, 0x00808080u), Read(m_primary));

  // The overlay now covers x 5..6 and y 3..4, so (6, 4) is overlay pixel (1, 1) and (3, 1) shows
  // grey again.
  ASSERT_EQ(DD_OK, m_overlay->SetOverlayPosition(5, 3));
  EXPECT_EQ(0x808080u, Shown(3, 1));
  EXPECT_EQ(0x0000FFu, Shown(6, 4));
  // At x 7 the 2-pixel-wide overlay would reach x 9, past the 8-pixel screen.
  EXPECT_EQ(DDERR_INVALIDPOSITION, m_overlay->SetOverlayPosition(7, 0));

  ASSERT_EQ(DD_OK, m_overlay->UpdateOverlay(nullptr, m_primary, nullptr, DDOVER_HIDE, nullptr));
  EXPECT_EQ(0x808080u, Shown(6, 4));
  EXPECT_EQ(DDERR_OVERLAYNOTVISIBLE, m_overlay->SetOverlayPosition(0, 0));
}

// With no destination rectangle, each overlay pixel covers 4 x 3 screen pixels, so (3, 2) shows
// the black corner and (4, 0) shows blue.
TEST_F(OverlayTest, StretchedWithoutAKeyAndRemovedWhenFreed) {
  ASSERT_EQ(DD_OK, m_overlay->UpdateOverlay(nullptr, m_primary, nullptr, DDOVER_SHOW, nullptr));
  EXPECT_EQ(0x000000u, Shown(0, 0));
  EXPECT_EQ(0x000000u, Shown(3, 2));
  EXPECT_EQ(0x0000FFu, Shown(4, 0));
  EXPECT_EQ(0x0000FFu, Shown(7, 5));
  m_overlay->Release();
  m_overlay = nullptr;
  EXPECT_EQ(0x808080u, Shown(0, 0));
  EXPECT_EQ(0x808080u, Shown(7, 5));
}

// {7, 5, 9, 7} runs past the 8 x 6 screen; a key override with no effects is refused; only an
// overlay can be shown or moved, and only onto the primary.
TEST_F(OverlayTest, RefusedUpdates) {
  RECT outside{7, 5, 9, 7};
  EXPECT_EQ(DDERR_INVALIDRECT, ShowKeyed(outside));
  EXPECT_EQ(DDERR_INVALIDPARAMS,
            m_overlay->UpdateOverlay(nullptr, m_primary, nullptr,
                                     DDOVER_SHOW | DDOVER_KEYSRCOVERRIDE, nullptr));
  EXPECT_EQ(DDERR_NOTAOVERLAYSURFACE,
            m_primary->UpdateOverlay(nullptr, m_primary, nullptr, DDOVER_SHOW, nullptr));
  EXPECT_EQ(DDERR_NOTAOVERLAYSURFACE, m_primary->SetOverlayPosition(0, 0));
  IDirectDrawSurface* offscreen = Offscreen(2, 2);
  EXPECT_EQ(DDERR_INVALIDPARAMS,
            m_overlay->UpdateOverlay(nullptr, offscreen, nullptr, DDOVER_SHOW, nullptr));
  offscreen->Release();
}

}  // namespace
