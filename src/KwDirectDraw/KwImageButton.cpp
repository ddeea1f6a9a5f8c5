#include "KwImageButton.h"

#include "KwDeWindows.h"
#include "KwStandard_WM.h"

namespace {

const COLORREF kFrameColour = 0x5A5A5A;
const int kFrameWidth = 12;
const int kDefaultFontHeight = 82;
const int kCaptionWeight = 700;
// RGB(1, 1, 1), not 0: black is the transparent colour of overlays.
const COLORREF kCaptionColour = 0x010101;
// Only the first bytes of a caption file count.
const UINT kCaptionBytes = 100;
// ".jpg": what the base name leaves off the picture path.
const int kExtensionLength = 4;

}  // namespace

CKwCaption::CKwCaption() {}

CKwCaption::CKwCaption(const CKwCaption& other) : m_strText(other.m_strText) {}

CKwCaption& CKwCaption::operator=(const CKwCaption& other) {
  m_strText = other.m_strText;
  return *this;
}

CKwCaption::~CKwCaption() {}

CKwImageButton::CKwImageButton(CString picturePath, int fontHeight, bool* ok)
    : CKwSurface(picturePath, ok),
      m_ptPos(0, 0),
      m_size(GetSize()),
      m_crFrame(0),
      m_nFrameWidth(0),
      m_nFontHeight(0),
      m_bFrame(false),
      m_bSelected(false) {
  if (ok == NULL || !*ok) return;
  m_strBaseName = picturePath.Left(picturePath.GetLength() - kExtensionLength);
  m_strPicturePath = m_strBaseName + _T(".jpg");
  m_strSoundPath = m_strBaseName + _T(".wav");
  m_strTextPath = m_strBaseName + _T(".txt");
  SetDefaults(fontHeight);
  m_caption = ReadCaption(m_strTextPath);
  DrawCaption(m_caption);
}

CKwImageButton::CKwImageButton(int width, int height, int fontHeight, bool* ok)
    : CKwSurface(KindStandard, CSize(width, height), ok, NULL), m_ptPos(0, 0), m_size(GetSize()) {
  SetDefaults(fontHeight);
}

CKwImageButton::~CKwImageButton() {}

void CKwImageButton::SetDefaults(int fontHeight) {
  m_bSelected = false;
  m_bFrame = true;
  m_crFrame = kFrameColour;
  m_nFrameWidth = kFrameWidth;
  m_nFontHeight = fontHeight > 0 ? fontHeight : kDefaultFontHeight;
}

void CKwImageButton::Draw(CPoint pos, CSize size) {
  CKwSurface* back = GetBackSurface();
  ASSERT(back != NULL);
  if (back == NULL) return;
  back->BltAt(this, pos.x, pos.y, size);
  if (!back->BeginDraw()) return;
  back->SetWidth(m_nFrameWidth);
  if (m_bFrame) {
    back->SetColor(m_crFrame);
    back->Box(m_ptPos.x, m_ptPos.y, m_size.cx, m_size.cy, 0);
  }
  back->EndDraw();
}

CKwCaption CKwImageButton::ReadCaption(CString textPath) {
  CKwCaption caption;
  CFile file;
  if (!file.Open(textPath, CFile::modeRead, NULL)) return caption;
  char bytes[kCaptionBytes + 1] = {0};
  UINT read = 0;
  try {
    read = file.Read(bytes, kCaptionBytes);
  } catch (CFileException* error) {
    // A file that cannot be read gives no caption, as one that cannot be opened.
    error->Delete();
    read = 0;
  }
  file.Close();
  bytes[read] = 0;
  caption.m_strText = AnsiToUnicode(CStringA(bytes));
  return caption;
}

void CKwImageButton::DrawCaption(CKwCaption caption) {
  const CString& text = caption.m_strText;
  if (text.IsEmpty()) return;
  if (!BeginDraw()) return;
  SetFont(CKwDeWindows::GetDefaultFontFace(), m_nFontHeight, kCaptionWeight);
  SetColor(kCaptionColour);
  SetBkMode(TRANSPARENT);
  // The picture's own pixels, not the item's size on the screen: the caption is scaled with
  // the picture whenever the item is drawn.
  const CSize size = GetSize();
  CRect block(0, 0, size.cx, size.cy);
  Text(block, text, DT_CALCRECT);
  block.OffsetRect(size.cx / 2 - block.right / 2, size.cy / 2 - block.bottom / 2);
  Text(block, text, DT_NOCLIP);
  EndDraw();
}
