#include "KwImageList.h"

#include "KwStandard_WM.h"

namespace {

const COLORREF kDefaultFrameColour = 0x0000FF;
const int kDefaultFrameWidth = 12;
const int kDefaultFontHeight = 82;
// Selection and highlighting work on the first four items only.
const int kSelectableItems = 4;
const COLORREF kUnhighlightedFrameColour = 0xFF0000;
const ULONGLONG kBytesPerPixel = 4;

}  // namespace

CKwImageList::CKwImageList(CKwSurface* display)
    : m_pDisplay(display),
      m_crFrame(kDefaultFrameColour),
      m_nFrameWidth(kDefaultFrameWidth),
      m_bFrame(false),
      m_nFontHeight(kDefaultFontHeight),
      m_nMemoryReserve(0) {}

CKwImageList::~CKwImageList() {
  for (INT_PTR i = 0; i < m_items.GetSize(); i++) delete m_items[i];
  m_items.RemoveAll();
}

void CKwImageList::SetFrame(COLORREF colour, bool on) {
  m_crFrame = colour;
  m_bFrame = on;
}

void CKwImageList::SetFrameWidth(int width) { m_nFrameWidth = width; }

void CKwImageList::SetFontHeight(int height) { m_nFontHeight = height; }

void CKwImageList::SetMemoryReserve(ULONGLONG bytes) { m_nMemoryReserve = bytes; }

CPoint CKwImageList::Place(CPoint pos, CSize size, bool centre) {
  if (centre) pos -= CSize(size.cx / 2, size.cy / 2);
  return pos;
}

bool CKwImageList::AddPicture(CString path, CPoint pos, CSize size, bool centre) {
  bool ok = false;
  CKwImageButton* item = new CKwImageButton(path, m_nFontHeight, &ok);
  if (!ok) {
    delete item;
    return false;
  }
  item->m_ptPos = Place(pos, size, centre);
  // A negative width keeps the item at the picture's own size, the size at which the blit
  // draws it then.
  if (size.cx >= 0) item->m_size = size;
  item->m_crFrame = m_crFrame;
  item->m_nFrameWidth = m_nFrameWidth;
  item->m_bFrame = m_bFrame;
  m_items.Add(item);
  return true;
}

bool CKwImageList::AddBox(CPoint pos, CSize size, COLORREF fill, bool centre) {
  bool ok = false;
  CKwImageButton* item = new CKwImageButton(size.cx, size.cy, m_nFontHeight, &ok);
  // Added whatever ok says: callers count on the indexes of their boxes.
  item->m_ptPos = Place(pos, size, centre);
  item->m_size = size;
  m_items.Add(item);
  if (item->BeginDraw()) {
    item->Clear(fill);
    item->EndDraw();
  }
  return true;
}

int CKwImageList::AddNumberedPictures(CString prefix, CPoint pos, CSize size) {
  int count = 0;
  ULONGLONG held = 0;
  // From the first picture that might not fit on, the series is only counted.
  int leftOut = 0;
  CString firstLeftOut;
  MEMORYSTATUS memory;
  for (int n = 1;; n++) {
    const CString name = prefix + FormatInt5(n) + _T(".jpg");
    CFile file;
    if (!file.Open(name, CFile::modeRead, NULL)) break;
    file.Close();
    if (leftOut == 0) {
      memory.dwLength = sizeof(memory);
      GlobalMemoryStatus(&memory);
      if (held + kMaxPictureBytes + m_nMemoryReserve > memory.dwAvailPhys) firstLeftOut = name;
    }
    if (!firstLeftOut.IsEmpty()) {
      leftOut++;
    } else if (AddPicture(name, pos, size, false)) {
      count++;
      const CSize own = m_items[GetCount() - 1]->GetSize();
      held += kBytesPerPixel * static_cast<ULONGLONG>(own.cx) * static_cast<ULONGLONG>(own.cy);
    }
  }
  if (leftOut > 0) {
    TRACE(_T("KwImageList: %d pictures from %s on left out: the %d before them hold %llu ")
              _T("bytes of the %lu the device has for pictures, keeping %llu for the next ")
              _T("picture and %llu for what is loaded after them\n"),
          leftOut, static_cast<LPCTSTR>(firstLeftOut), count, held,
          static_cast<unsigned long>(memory.dwAvailPhys), kMaxPictureBytes, m_nMemoryReserve);
  }
  return count;
}

void CKwImageList::Draw(int first, int last) {
  const int count = GetCount();
  if (count == 0) return;
  const int from = first >= 0 ? first : 0;
  const int to = last >= 0 && last < count ? last : count - 1;
  for (int i = from; i <= to; i++) {
    CKwImageButton* item = m_items[i];
    item->Draw(item->m_ptPos, item->m_size);
  }
}

int CKwImageList::GetCount() { return static_cast<int>(m_items.GetSize()); }

CKwImageButton* CKwImageList::GetItem(int i) {
  if (i < 0 || i >= GetCount()) return NULL;
  return m_items[i];
}

CString CKwImageList::GetPicturePath(int i) {
  CKwImageButton* item = GetItem(i);
  return item != NULL ? item->m_strPicturePath : CString();
}

CString CKwImageList::GetSoundPath(int i) {
  CKwImageButton* item = GetItem(i);
  return item != NULL ? item->m_strSoundPath : CString();
}

CString CKwImageList::GetTextPath(int i) {
  CKwImageButton* item = GetItem(i);
  return item != NULL ? item->m_strTextPath : CString();
}

void CKwImageList::SetSoundPath(int i, CString path) {
  CKwImageButton* item = GetItem(i);
  if (item != NULL) item->m_strSoundPath = path;
}

bool CKwImageList::Holds(int i, CPoint pt) {
  CKwImageButton* item = GetItem(i);
  if (item == NULL) return false;
  const CRect rect(item->m_ptPos, item->m_size);
  return ::PtInRect(&rect, pt) != FALSE;
}

int CKwImageList::HitTest(CPoint pt) {
  for (int i = 0; i < GetCount(); i++)
    if (Holds(i, pt)) return i;
  return -1;
}

int CKwImageList::HitTestItems4And5(CPoint pt) {
  if (Holds(4, pt)) return 4;
  if (Holds(5, pt)) return 5;
  return -1;
}

void CKwImageList::DeselectFirstFour() {
  for (int i = 0; i < kSelectableItems; i++) {
    CKwImageButton* item = GetItem(i);
    if (item == NULL) break;
    item->m_bSelected = false;
    item->m_crFrame = m_crFrame;
  }
}

bool CKwImageList::ToggleSelection(int i, COLORREF colour) {
  CKwImageButton* item = i < kSelectableItems ? GetItem(i) : NULL;
  if (item == NULL) {
    DeselectFirstFour();
    return false;
  }
  if (item->m_bSelected) {
    item->m_bSelected = false;
    item->m_crFrame = m_crFrame;
    return false;
  }
  DeselectFirstFour();
  item->m_bSelected = true;
  item->m_crFrame = colour;
  return true;
}

void CKwImageList::Highlight(int i, COLORREF colour) {
  for (int k = 0; k < kSelectableItems; k++) {
    CKwImageButton* item = GetItem(k);
    if (item == NULL) break;
    item->m_bFrame = false;
    item->m_crFrame = kUnhighlightedFrameColour;
  }
  CKwImageButton* item = GetItem(i);
  if (item != NULL) {
    item->m_bFrame = true;
    item->m_crFrame = colour;
  }
}
