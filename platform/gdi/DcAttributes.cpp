// Text colour, background colour and background mode of a device context.
#include "gdi/GdiState.h"

COLORREF SetTextColor(HDC dc, COLORREF color) {
  platform::GdiCall call;
  auto context = platform::FindDC(dc);
  if (!context) return CLR_INVALID;
  const COLORREF previous = context->textColor;
  context->textColor = color;
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  platform::GdiCall call;
  auto context = platform::FindDC(dc);
  if (!context) return CLR_INVALID;
  const COLORREF previous = context->bkColor;
  context->bkColor = color;
  return previous;
}

int SetBkMode(HDC dc, int mode) {
  platform::GdiCall call;
  auto context = platform::FindDC(dc);
  if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = context->bkMode;
  context->bkMode = mode;
  return previous;
}
