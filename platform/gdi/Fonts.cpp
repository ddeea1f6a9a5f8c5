// Fonts: creation from a LOGFONT and the face name of the selected one.
#include <algorithm>

#include "gdi/FontFace.h"
#include "gdi/GdiState.h"

namespace {

HFONT AddFont(const LOGFONTW& logFont) {
  auto font = std::make_shared<platform::GdiObject>();
  font->kind = platform::GdiObjectKind::Font;
  font->logFont = logFont;
  font->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  platform::RealisedFace(*font);
  return static_cast<HFONT>(platform::AddObject(std::move(font)));
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  platform::GdiCall call;
  if (!font) return nullptr;
  return AddFont(*font);
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face) {
  platform::GdiCall call;
  LOGFONTW logFont{};
  logFont.lfHeight = height;
  logFont.lfWidth = width;
  logFont.lfEscapement = escapement;
  logFont.lfOrientation = orientation;
  logFont.lfWeight = weight;
  logFont.lfItalic = static_cast<BYTE>(italic);
  logFont.lfUnderline = static_cast<BYTE>(underline);
  logFont.lfStrikeOut = static_cast<BYTE>(strikeOut);
  logFont.lfCharSet = static_cast<BYTE>(charSet);
  logFont.lfOutPrecision = static_cast<BYTE>(outPrecision);
  logFont.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  logFont.lfQuality = static_cast<BYTE>(quality);
  logFont.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  for (int i = 0; face && i < LF_FACESIZE - 1 && face[i] != 0; ++i) logFont.lfFaceName[i] = face[i];
  return AddFont(logFont);
}

int GetTextFaceW(HDC dc, int count, LPWSTR face) {
  platform::GdiCall call;
  auto context = platform::FindDC(dc);
  auto font = context ? platform::FindObject(context->font) : nullptr;
  auto realised = font ? platform::RealisedFace(*font) : nullptr;
  if (!realised) return 0;
  const std::u16string& name = realised->Face();
  if (!face) return static_cast<int>(name.size()) + 1;
  if (count <= 0) return 0;
  const size_t copied = std::min(name.size(), static_cast<size_t>(count) - 1);
  std::copy_n(name.begin(), copied, face);
  face[copied] = 0;
  return static_cast<int>(copied) + 1;
}
