#include "mfc/DialogTemplate.h"

#include <cstring>

#include "gdi/MemoryDC.h"
#include "resource/ResourceTable.h"
#include "user/DisplayScale.h"

namespace platform {
namespace {

constexpr WORD kExtendedSignature = 0xFFFF;
constexpr char16_t kAverageText[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kAverageLetters = 52;

// The caption strip's height: none unless the template asks for a caption.
int CaptionHeight(const DialogTemplate& dialog) {
  return (dialog.style & WS_CAPTION) == WS_CAPTION ? kDialogCaptionHeight : 0;
}

// Reads little-endian fields from the data, stopping (ok false) at its end.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> data) : m_data(data) {}

  bool ok = true;

  WORD Word() {
    WORD value = 0;
    Read(&value, 2);
    return value;
  }
  DWORD Dword() {
    DWORD value = 0;
    Read(&value, 4);
    return value;
  }
  std::u16string Text() {
    std::u16string text;
    for (WORD c = Word(); ok && c; c = Word()) text.push_back(c);
    return text;
  }
  // A name or a number: 0xFFFF then the number; 0 alone is none.
  std::u16string NameOrNumber(bool* isNumber = nullptr, WORD* number = nullptr) {
    const WORD first = Word();
    if (first == 0xFFFF) {
      const WORD value = Word();
      if (isNumber) *isNumber = true;
      if (number) *number = value;
      return NumberName(value);
    }
    std::u16string text;
    for (WORD c = first; ok && c; c = Word()) text.push_back(c);
    return text;
  }
  RECT Units() {
    const short x = static_cast<short>(Word()), y = static_cast<short>(Word());
    const short cx = static_cast<short>(Word()), cy = static_cast<short>(Word());
    return RECT{x, y, x + cx, y + cy};
  }
  void AlignTo4() { m_at = (m_at + 3) & ~size_t{3}; }

 private:
  // "#" and the number, as resource names give numbers.
  static std::u16string NumberName(WORD value) {
    std::u16string text;
    do {
      text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
      value /= 10;
    } while (value);
    text.insert(text.begin(), u'#');
    return text;
  }
  void Read(void* out, size_t bytes) {
    if (!ok || m_at + bytes > m_data.size()) {
      ok = false;
      return;
    }
    std::memcpy(out, m_data.data() + m_at, bytes);
    m_at += bytes;
  }

  std::span<const unsigned char> m_data;
  size_t m_at = 0;
};

std::u16string ClassName(bool isNumber, WORD number, const std::u16string& name) {
  if (!isNumber) return name;
  switch (number) {
    case 0x80:
      return u"button";
    case 0x81:
      return u"edit";
    case 0x82:
      return u"static";
    case 0x83:
      return u"listbox";
    case 0x84:
      return u"scrollbar";
    case 0x85:
      return u"combobox";
    default:
      return name;
  }
}

int MulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  return static_cast<int>((product >= 0 ? product + denominator / 2 : product - denominator / 2) /
                          denominator);
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const unsigned char> data) {
  Reader reader(data);
  DialogTemplate dialog;
  dialog.style = reader.Dword();
  // The extended form starts with its version and 0xFFFF; only the classic form is read.
  if (!reader.ok || (dialog.style >> 16) == kExtendedSignature) return std::nullopt;
  dialog.exStyle = reader.Dword();
  const WORD count = reader.Word();
  dialog.units = reader.Units();
  reader.NameOrNumber();  // the menu: a dialog here has none
  reader.NameOrNumber();  // the class: the dialog's own
  dialog.title = reader.Text();
  if (dialog.style & DS_SETFONT) {
    dialog.pointSize = reader.Word();
    dialog.face = reader.Text();
  }
  for (WORD i = 0; i < count && reader.ok; ++i) {
    reader.AlignTo4();
    DialogItem item;
    item.style = reader.Dword();
    item.exStyle = reader.Dword();
    item.units = reader.Units();
    item.id = reader.Word();
    bool isNumber = false;
    WORD number = 0;
    const std::u16string className = reader.NameOrNumber(&isNumber, &number);
    item.className = ClassName(isNumber, number, className);
    item.title = reader.NameOrNumber();
    const WORD extra = reader.Word();
    for (WORD b = 0; b < extra / 2 && reader.ok; ++b) reader.Word();
    dialog.items.push_back(std::move(item));
  }
  if (!reader.ok) return std::nullopt;
  return dialog;
}

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCTSTR name) {
  const std::span<const unsigned char> data = FindResourceData(instance, name, RT_DIALOG);
  if (data.empty()) return std::nullopt;
  return ParseDialogTemplate(data);
}

SIZE DialogBaseUnits(const DialogTemplate& dialog) {
  const int pixelsPerInch = 96 * DisplayScale();
  HFONT font = NULL;
  if (dialog.style & DS_SETFONT)
    font = CreateFontW(-MulDiv(dialog.pointSize, pixelsPerInch, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                       DEFAULT_CHARSET, 0, 0, 0, 0, dialog.face.c_str());
  uint32_t pixel = 0;
  const HDC dc = CreateMemoryDC(
      PixelBuffer{reinterpret_cast<uint8_t*>(&pixel), 1, 1, 4, GdiPixelFormat::XRGB8888},
      POINT{0, 0}, RECT{0, 0, 1, 1});
  const HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  RECT extent{0, 0, 0, 0};
  DrawTextW(dc, kAverageText, kAverageLetters, &extent, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, previous);
  DeleteMemoryDC(dc);
  if (font) DeleteObject(font);
  return SIZE{(extent.right / (kAverageLetters / 2) + 1) / 2, extent.bottom};
}

RECT DialogUnitsToPixels(const RECT& units, SIZE base) {
  return RECT{MulDiv(units.left, base.cx, 4), MulDiv(units.top, base.cy, 8),
              MulDiv(units.right, base.cx, 4), MulDiv(units.bottom, base.cy, 8)};
}

RECT DialogItemRect(const DialogTemplate& dialog, const DialogItem& item, SIZE base) {
  RECT rect = DialogUnitsToPixels(item.units, base);
  OffsetRect(&rect, kDialogEdge, kDialogEdge + CaptionHeight(dialog));
  return rect;
}

RECT DialogWindowRect(const DialogTemplate& dialog, SIZE base) {
  RECT rect = DialogUnitsToPixels(dialog.units, base);
  rect.right += 2 * kDialogEdge;
  rect.bottom += 2 * kDialogEdge + CaptionHeight(dialog);
  return rect;
}

}  // namespace platform
