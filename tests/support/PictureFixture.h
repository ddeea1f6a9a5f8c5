#pragma once
// A screen fixture with the program's screen surface open over the whole screen and a fresh
// folder for the pictures, sounds and captions a test writes. Tests that use it link
// KwDirectDraw.
#include <memory>
#include <string>
#include <vector>

#include "support/ScreenFixture.h"
#include "support/TempFolder.h"

namespace testing_support {

class PictureFixture : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    m_display = MakeScreen(CSize(m_screen.width, m_screen.height));
  }
  void TearDown() override {
    m_display.reset();
    ScreenFixture::TearDown();
  }

  // Starts again on a device of another size, with the screen surface over it.
  void ReopenDisplay(const Screen& screen) {
    m_display.reset();
    Reopen(screen);
    m_display = MakeScreen(CSize(screen.width, screen.height));
  }

  // A file of the folder (relative: "/"-separated, UTF-8) in the handheld's form.
  CString Path(const std::string& relative) const {
    return CString(m_folder.DevicePath(relative).c_str());
  }

  // The back buffer's pixels, 0x00RRGGBB, row after row.
  std::vector<uint32_t> BackPixels() const {
    std::vector<uint32_t> pixels = Read(m_display->GetBackSurface()->m_pSurface);
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
  }
  // Pixel (x, y) of a screen-sized picture.
  uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) const {
    return pixels[static_cast<size_t>(y * m_screen.width + x)];
  }

  TempFolder m_folder;
  std::unique_ptr<CKwScreenSurface> m_display;
};

}  // namespace testing_support
