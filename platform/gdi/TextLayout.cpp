/*
 * Decodes UTF-16 into code points, cuts the text into lines at CR LF, CR or LF unless
 * DT_SINGLELINE is set, and wraps each such line greedily by word when DT_WORDBREAK is set.
 * LineBuilder appends TextLine ranges and keeps the layout's width at the widest line. The ranges
 * index the decoded text, not the UTF-16 input. Widths come from the caller's advance function,
 * one character at a time.
 */
#include "gdi/TextLayout.h"

#include <algorithm>

#include "wingdi.h"

namespace platform {
namespace {

std::u32string Decode(std::u16string_view text) {
  std::u32string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // A high/low pair combines as 0x10000 + (high - 0xD800) * 1024 + (low - 0xDC00). Units
      // 0xD800 and 0xDC00 give 0x10000.
      decoded.push_back(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      // A lone surrogate of either kind becomes U+FFFD.
      decoded.push_back(0xFFFD);
    } else {
      decoded.push_back(unit);
    }
  }
  return decoded;
}

class LineBuilder {
 public:
  LineBuilder(TextLayout& layout, const std::function<int(char32_t)>& advance)
      : m_layout(layout), m_advance(advance) {}

  int Width(size_t begin, size_t end) const {
    int width = 0;
    // Widths are summed again on every call; nothing is cached.
    for (size_t i = begin; i < end; ++i) width += m_advance(m_layout.text[i]);
    return width;
  }

  void Add(size_t begin, size_t end) {
    const int width = Width(begin, end);
    m_layout.lines.push_back(TextLine{begin, end, width});
    m_layout.width = std::max(m_layout.width, width);
  }

  // Greedy filling of [begin, end) word by word; the spaces before a word count with it.
  void AddWrapped(size_t begin, size_t end, int wrapWidth) {
    const std::u32string& text = m_layout.text;
    size_t lineBegin = begin;
    size_t lineEnd = begin;
    int lineWidth = 0;
    bool hasWord = false;
    size_t i = begin;
    while (true) {
      size_t wordBegin = i;
      while (wordBegin < end && text[wordBegin] == U' ') ++wordBegin;
      if (wordBegin == end) break;
      size_t wordEnd = wordBegin;
      while (wordEnd < end && text[wordEnd] != U' ') ++wordEnd;
      // extra counts the spaces from the end of the last word along with this word. With advance 1
      // and wrap width 10, "aaaa bbbbbb" gives 4 and then 7. The sum 11 breaks the line, and the
      // new line "bbbbbb" has width 6.
      const int extra = Width(i, wordEnd);
      // hasWord ensures the first word always stays on the line, even when it is too wide.
      if (hasWord && lineWidth + extra > wrapWidth) {
        Add(lineBegin, lineEnd);
        lineBegin = wordBegin;
        lineWidth = Width(wordBegin, wordEnd);
      } else {
        lineWidth += extra;
      }
      hasWord = true;
      // lineEnd stops at the word, so trailing spaces are never part of a line.
      lineEnd = wordEnd;
      i = wordEnd;
    }
    if (hasWord) {
      Add(lineBegin, lineEnd);
    } else {
      // An empty run, or one of only spaces, is kept as one line.
      Add(begin, end);
    }
  }

 private:
  TextLayout& m_layout;
  const std::function<int(char32_t)>& m_advance;
};

}  // namespace

TextLayout LayOutText(std::u16string_view text, UINT format, int wrapWidth,
                      const std::function<int(char32_t)>& advance) {
  TextLayout layout;
  layout.text = Decode(text);
  LineBuilder builder(layout, advance);
  const std::u32string& chars = layout.text;
  const bool singleLine = (format & DT_SINGLELINE) != 0;
  const bool wrap = !singleLine && (format & DT_WORDBREAK) != 0;
  size_t begin = 0;
  while (begin < chars.size()) {
    size_t end = begin;
    if (!singleLine) {
      while (end < chars.size() && chars[end] != U'\r' && chars[end] != U'\n') ++end;
    } else {
      end = chars.size();
    }
    if (wrap) {
      builder.AddWrapped(begin, end, wrapWidth);
    } else {
      builder.Add(begin, end);
    }
    begin = end;
    // CR LF counts as a single break. Text "a\n" yields one line, and "\n\n" yields two empty
    // lines.
    if (begin < chars.size() && chars[begin] == U'\r') {
      ++begin;
      if (begin < chars.size() && chars[begin] == U'\n') ++begin;
    } else if (begin < chars.size() && chars[begin] == U'\n') {
      ++begin;
    }
  }
  return layout;
}

}  // namespace platform
