#include "gdi/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "core/Trace.h"
#include "core/Utf.h"

namespace platform {
namespace {

// LOGFONT height 0: the default cell height, also the system font's.
constexpr int kDefaultCellHeight = 16;
constexpr int kLargestHeight = 2048;

FT_Library Library() {
  static FT_Library s_library = [] {
    FT_Library library = nullptr;
    return FT_Init_FreeType(&library) == 0 ? library : nullptr;
  }();
  return s_library;
}

bool FontconfigReady() {
  static const bool s_ready = FcInit() == FcTrue;
  return s_ready;
}

std::string FaceName(const LOGFONTW& logFont) {
  const WCHAR* name = logFont.lfFaceName;
  size_t length = 0;
  while (length < LF_FACESIZE - 1 && name[length] != 0) ++length;
  return Utf16ToUtf8(std::u16string_view(name, length));
}

struct MatchedFont {
  std::string file;
  int index = 0;
  std::string family;
};

// The face asked for, then sans-serif, through fontconfig's rules.
bool Match(const std::string& face, int weight, MatchedFont* matched) {
  FcPattern* pattern = FcPatternCreate();
  if (!face.empty()) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  }
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
  if (found) {
    matched->file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &matched->index);
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
      if (i == 0) matched->family = reinterpret_cast<const char*>(family);
      if (!face.empty() &&
          FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(face.c_str())) == 0) {
        matched->family = reinterpret_cast<const char*>(family);
        break;
      }
    }
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

// Every pattern this file makes is destroyed where it is made (fontconfig's own leak:
// core/LeakSuppressions.cpp).

std::shared_ptr<FontFace> FontFace::Realise(const LOGFONTW& logFont) {
  if (!Library() || !FontconfigReady()) return nullptr;
  const int weight = logFont.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(logFont.lfWeight, 1000);
  MatchedFont matched;
  FT_Face face = nullptr;
  if (!Match(FaceName(logFont), weight, &matched) ||
      FT_New_Face(Library(), matched.file.c_str(), matched.index, &face) != 0) {
    TraceText(__FILE__, __LINE__, u"No font could be loaded\n");
    return nullptr;
  }
  // Cell height = ascent + descent, as the font's Windows metrics give them.
  double ascender = face->ascender;
  double descender = -face->descender;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascender = os2->usWinAscent;
    descender = os2->usWinDescent;
  }
  const double unitsPerEm = face->units_per_EM;
  if (unitsPerEm <= 0 || ascender + descender <= 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  int height = std::clamp<LONG>(logFont.lfHeight, -kLargestHeight, kLargestHeight);
  if (height == 0) height = kDefaultCellHeight;
  double em = 0;
  int ascent = 0;
  int descent = 0;
  if (height > 0) {
    em = height * unitsPerEm / (ascender + descender);
    ascent = static_cast<int>(std::lround(height * ascender / (ascender + descender)));
    descent = height - ascent;
  } else {
    em = -height;
    ascent = static_cast<int>(std::lround(em * ascender / unitsPerEm));
    descent = static_cast<int>(std::lround(em * descender / unitsPerEm));
  }
  FT_Set_Char_Size(face, 0, std::max<FT_F26Dot6>(1, std::lround(em * 64)), 72, 72);
  return std::shared_ptr<FontFace>(
      new FontFace(face, Utf8ToUtf16(matched.family), ascent, descent));
}

FontFace::FontFace(FT_FaceRec_* face, std::u16string family, int ascent, int descent)
    : m_ftFace(face), m_face(std::move(family)), m_ascent(ascent), m_descent(descent) {}

FontFace::~FontFace() { FT_Done_Face(m_ftFace); }

int FontFace::Advance(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F) return 0;
  auto known = m_advances.find(ch);
  if (known != m_advances.end()) return known->second;
  int advance = 0;
  if (FT_Load_Glyph(m_ftFace, FT_Get_Char_Index(m_ftFace, ch), FT_LOAD_DEFAULT) == 0) {
    advance = static_cast<int>((m_ftFace->glyph->advance.x + 32) >> 6);
  }
  m_advances.emplace(ch, advance);
  return advance;
}

void FontFace::Render(std::u32string_view text, int penX, int baseline,
                      const std::function<void(const GlyphBitmap&)>& draw) {
  for (char32_t ch : text) {
    const int advance = Advance(ch);
    if (ch < 0x20 || ch == 0x7F) continue;
    if (FT_Load_Glyph(m_ftFace, FT_Get_Char_Index(m_ftFace, ch), FT_LOAD_RENDER) == 0) {
      const FT_GlyphSlot slot = m_ftFace->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.width > 0 && bitmap.rows > 0) {
        draw(GlyphBitmap{penX + slot->bitmap_left, baseline - slot->bitmap_top,
                         static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                         bitmap.pitch, bitmap.buffer});
      }
    }
    penX += advance;
  }
}

}  // namespace platform
