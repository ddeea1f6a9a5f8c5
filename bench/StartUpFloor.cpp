// The floor of every start-up on this layer, for the start-up benchmark: a program that opens
// the device from the settings as the program does, realises one font (fontconfig's match
// and FreeType's glyphs, through a line of text) and presents one frame, then ends.
#include <windows.h>

#include "device/Backends.h"
#include "device/Device.h"

namespace {

constexpr int kFontHeight = 24;
constexpr int kFontWeight = 700;
constexpr int kFaceLength = 256;

}  // namespace

int main() {
  platform::Device& device = platform::GetDevice();
  HDC screen = GetDC(NULL);
  // The face a DC starts with, as the program takes it for its own fonts.
  TCHAR face[kFaceLength] = {0};
  GetTextFace(screen, kFaceLength, face);
  HFONT font = CreateFont(kFontHeight, 0, 0, 0, kFontWeight, 0, 0, 0, ANSI_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          FF_MODERN | DEFAULT_PITCH, face);
  HGDIOBJ before = SelectObject(screen, font);
  RECT whole{0, 0, device.Width(), device.Height()};
  FillRect(screen, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawText(screen, u"Anna", -1, &whole, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(screen, before);
  DeleteObject(font);
  // Presents the frame.
  ReleaseDC(NULL, screen);
  platform::SetDevice(nullptr);
  return 0;
}
