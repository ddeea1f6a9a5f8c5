#pragma once
// Lines of a DrawText: broken at CR LF, CR and LF (unless single-line) and, with
// DT_WORDBREAK, between words where a word would reach past the wrap width.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wintypes.h"

namespace platform {

struct TextLine {
  size_t begin = 0;  // into TextLayout::text
  size_t end = 0;
  int width = 0;
};

struct TextLayout {
  std::u32string text;
  std::vector<TextLine> lines;
  int width = 0;  // of the widest line
};

// advance gives the width of a character in pixels. A break at the very end of the text
// starts no further line; an empty text has no lines. A word wider than the wrap width
// stays whole on a line of its own; the spaces where a line is broken are dropped.
TextLayout LayOutText(std::u16string_view text, UINT format, int wrapWidth,
                      const std::function<int(char32_t)>& advance);

}  // namespace platform
