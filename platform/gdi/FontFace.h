#pragma once
// A font realised from a LOGFONT: the face fontconfig matches, loaded by FreeType at the
// size the LOGFONT's height asks for, with the GDI's text metrics.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "wingdi.h"

struct FT_FaceRec_;

namespace platform {

// An 8-bit coverage image of one glyph, placed in the text's coordinates.
struct GlyphBitmap {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  int pitch = 0;
  const uint8_t* coverage = nullptr;
};

class FontFace {
 public:
  // The face name (at most LF_FACESIZE - 1 characters), else fontconfig's sans-serif, in the
  // weight asked for; null when no font can be loaded at all.
  static std::shared_ptr<FontFace> Realise(const LOGFONTW& logFont);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The family of the face in use: the face asked for when it was found.
  const std::u16string& Face() const { return m_face; }
  int Ascent() const { return m_ascent; }
  // The cell height: one line of text.
  int Height() const { return m_ascent + m_descent; }
  // Advance of a character in whole pixels; control characters take no room.
  int Advance(char32_t ch);
  // Calls draw with each visible glyph of text, laid out from penX on the baseline.
  void Render(std::u32string_view text, int penX, int baseline,
              const std::function<void(const GlyphBitmap&)>& draw);

 private:
  FontFace(FT_FaceRec_* face, std::u16string family, int ascent, int descent);

  FT_FaceRec_* m_ftFace;
  std::u16string m_face;
  int m_ascent;
  int m_descent;
  std::unordered_map<char32_t, int> m_advances;
};

}  // namespace platform
