#include <algorithm>
#include <limits>

#include "gdi/FontFace.h"
#include "gdi/GdiState.h"
#include "gdi/PixelTarget.h"
#include "gdi/TextLayout.h"

namespace {

int ToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

size_t TextLength(LPCWSTR text, int count) {
  if (count >= 0) return static_cast<size_t>(count);
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

}  // namespace

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  platform::GdiCall call;
  auto context = platform::FindDC(dc);
  if (!context || !text || !rect) return 0;
  auto font = platform::FindObject(context->font);
  std::shared_ptr<platform::FontFace> face = font ? platform::RealisedFace(*font) : nullptr;
  if (!face) return 0;

  const int64_t rectWidth = int64_t{rect->right} - rect->left;
  const platform::TextLayout layout = platform::LayOutText(
      std::u16string_view(text, TextLength(text, count)), format, ToInt(rectWidth),
      [&](char32_t ch) { return face->Advance(ch); });
  const int lineHeight = face->Height();
  const int64_t height = static_cast<int64_t>(layout.lines.size()) * lineHeight;

  if (format & DT_CALCRECT) {
    rect->right = ToInt(int64_t{rect->left} + layout.width);
    rect->bottom = ToInt(int64_t{rect->top} + height);
    return ToInt(height);
  }

  const bool singleLine = (format & DT_SINGLELINE) != 0;
  int64_t top = rect->top;
  if (singleLine && (format & DT_VCENTER)) {
    top += (int64_t{rect->bottom} - rect->top - lineHeight) / 2;
  } else if (singleLine && (format & DT_BOTTOM)) {
    top = int64_t{rect->bottom} - lineHeight;
  }

  platform::PixelTarget target(*context);
  if (!(format & DT_NOCLIP)) target.ClipTo(*rect);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const platform::TextLine& line = layout.lines[i];
    const int64_t lineTop = top + static_cast<int64_t>(i) * lineHeight;
    int64_t x = rect->left;
    if (format & DT_CENTER) {
      x += (rectWidth - line.width) / 2;
    } else if (format & DT_RIGHT) {
      x = int64_t{rect->right} - line.width;
    }
    if (context->bkMode == OPAQUE) {
      target.FillRect(x, lineTop, x + line.width, lineTop + lineHeight, context->bkColor);
    }
    face->Render(std::u32string_view(layout.text).substr(line.begin, line.end - line.begin),
                 ToInt(x), ToInt(lineTop + face->Ascent()),
                 [&](const platform::GlyphBitmap& glyph) {
                   target.BlendGlyph(glyph, context->textColor);
                 });
  }
  if (singleLine && (format & (DT_VCENTER | DT_BOTTOM))) {
    return ToInt(top + height - rect->top);
  }
  return ToInt(height);
}
