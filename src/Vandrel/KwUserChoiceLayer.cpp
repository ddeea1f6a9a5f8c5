#include "KwUserChoiceLayer.h"

#include "KwDeWindows.h"

namespace {

const COLORREF kFrameColour = 0x5A5A5A;
const COLORREF kBackground = 0x00FF9696;
const COLORREF kTitleFill = 0x00FF6464;
// Every box lies this far below where the layout puts it.
const int kShift = 20;
// The title box ends this far above the middle of the screen.
const int kTitleShortfall = 80;
const int kUserFontHeight = 24;
const int kBoxSize = 140;
const int kRowGap = 20;
// Row 1 starts this far above the middle of the screen.
const int kRowOneRise = 40;
const int kColumns = 3;
const int kUserBoxes = 6;
// The fills of user boxes 1 to 6: row 1, then row 2, each from left to right.
const COLORREF kUserFills[kUserBoxes] = {0x006464FF, 0x0064FF64, 0x00FF6464,
                                         0x0064FFFF, 0x00FF64FF, 0x00FFFF64};

}  // namespace

CKwUserChoiceLayer::CKwUserChoiceLayer(CKwScreenSurface* display, CKwSetupFileParser* setup,
                                       CString appFolder)
    : m_pSetup(setup), m_pDisplay(display), m_pButtons(NULL) {
  m_pButtons = new CKwImageList(display);
  m_pButtons->SetFrame(kFrameColour, true);

  const int width = CKwDeWindows::GetScreenWidth();
  const int height = CKwDeWindows::GetScreenHeight();
  const int column = width / kColumns;
  const int rowOne = height / 2 - kRowOneRise + kBoxSize / 2 + kShift;
  const int rowTwo = rowOne + kBoxSize + kRowGap;

  m_pButtons->AddBox(CPoint(0, kShift), CSize(width, height / 2 - kTitleShortfall), kTitleFill,
                     false);
  CKwCaption title;
  title.m_strText = _T("Vandrel!");
  m_pButtons->m_items[0]->DrawCaption(title);

  m_pButtons->SetFontHeight(kUserFontHeight);
  for (int i = 0; i < kUserBoxes; i++) {
    const CPoint centre(column / 2 + (i % kColumns) * column, i < kColumns ? rowOne : rowTwo);
    m_pButtons->AddBox(centre, CSize(kBoxSize, kBoxSize), kUserFills[i], true);
  }

  // Six boxes: names after the sixth have no box to label or open.
  const int names = setup != NULL ? static_cast<int>(setup->m_aUserChoices.GetSize()) : 0;
  for (int i = 0; i < names && i < kUserBoxes; i++) {
    const CString& name = setup->m_aUserChoices[i];
    TRACE(_T("User = '%s'\n"), (LPCTSTR)name);
    CKwCaption caption;
    caption.m_strText = name;
    m_pButtons->m_items[i + 1]->DrawCaption(caption);
    m_pButtons->SetSoundPath(i + 1, appFolder + _T("\\ding.wav"));
  }
}

CKwUserChoiceLayer::~CKwUserChoiceLayer() { delete m_pButtons; }

void CKwUserChoiceLayer::Draw(CDC* dc) {
  (void)dc;
  CKwSurface* back = m_pDisplay->GetBackSurface();
  ASSERT(back != NULL);
  if (back == NULL) return;
  if (back->BeginDraw()) {
    back->Clear(kBackground);
    back->EndDraw();
  }
  m_pButtons->Draw(-1, -1);
  m_pDisplay->Present();
}

int CKwUserChoiceLayer::OnTap(UINT nFlags, CPoint point) {
  (void)nFlags;
  const int n = m_pButtons->HitTest(point);
  if (n > 0) m_SoundPlayer.PlayAsync(m_pButtons->GetSoundPath(n));
  return n;
}
