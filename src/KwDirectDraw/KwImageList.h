#pragma once
// CKwImageList: the ordered picture and box items that the start menu and the check list
// show, each with its own rectangle on the back buffer; draws ranges of them and answers
// which item a tap hit. Owns its items.
#include <afxtempl.h>

#include "KwImageButton.h"

class CKwImageList {
 public:
  // An empty list for the screen surface display: red frames, switched off, width 12, for
  // the pictures added later; font height 82 for every item built later.
  explicit CKwImageList(CKwSurface* display);
  // Deletes the items in index order.
  ~CKwImageList();
  CKwImageList(const CKwImageList&) = delete;
  CKwImageList& operator=(const CKwImageList&) = delete;

  // Frame colour and frame on or off for the pictures added later; boxes keep their own.
  void SetFrame(COLORREF colour, bool on);
  // Frame width for the pictures added later.
  void SetFrameWidth(int width);
  // Caption font height for the items built later.
  void SetFontHeight(int height);

  // Adds the picture in the .jpg file path at pos (its centre when centre is true), drawn
  // at size (at its own size when size.cx is negative). False, with the list unchanged,
  // when the picture does not load.
  bool AddPicture(CString path, CPoint pos, CSize size, bool centre);
  // Adds a blank box of size at pos (its centre when centre is true), filled with fill when
  // it can be drawn on. Always true: a box whose surface failed keeps its index all the same.
  bool AddBox(CPoint pos, CSize size, COLORREF fill, bool centre);
  // Adds prefix00001.jpg, prefix00002.jpg, ... up to the first number whose file cannot be
  // opened, skipping files that open but do not load; returns how many it added. Each
  // picture is held at 4 bytes a pixel of its own size: the next picture is added only while
  // the memory the device has left for pictures (GlobalMemoryStatus, read before each one)
  // holds what those before it hold, room for one of kMaxPictureBytes and the reserve.
  // From the first picture that might not fit on, the rest of the series is left out, with
  // one trace line that says how many and why.
  int AddNumberedPictures(CString prefix, CPoint pos, CSize size);
  // Memory that AddNumberedPictures leaves free for what is loaded after the series.
  void SetMemoryReserve(ULONGLONG bytes);
  // The most that one picture holds: the imaging component decodes a picture to at most 16
  // megapixels of 4 bytes.
  static const ULONGLONG kMaxPictureBytes = 64ull * 1024 * 1024;

  // Draws items first to last, both included, in index order (later ones over earlier
  // ones); -1 means the first or the last item, and a last beyond the list the last item.
  void Draw(int first, int last);
  int GetCount();
  // Item i; NULL when i is not an index of the list.
  CKwImageButton* GetItem(int i);
  // Item i's paths; empty when i is not an index of the list.
  CString GetPicturePath(int i);
  CString GetSoundPath(int i);
  CString GetTextPath(int i);
  // Item i's sound path; nothing when i is not an index of the list.
  void SetSoundPath(int i, CString path);

  // The lowest index whose rectangle holds pt (left and top edges inside, right and bottom
  // outside), or -1: where items overlap, the lowest index wins.
  int HitTest(CPoint pt);
  // The same over items 4 and 5 only: 4, 5 or -1.
  int HitTestItems4And5(CPoint pt);
  // One selected item among items 0 to 3, marked with colour: selects item i (deselecting
  // the others), or deselects it when it was selected; an i outside 0 to 3 (or beyond the
  // list) deselects all. True when item i is selected afterwards.
  bool ToggleSelection(int i, COLORREF colour);
  // Items 0 to 3 lose their frames (left blue); then item i alone is framed in colour.
  void Highlight(int i, COLORREF colour);

  // The screen surface the list belongs to; the items draw onto the shared back buffer.
  CKwSurface* m_pDisplay;
  // The items in the order they were added: an item's index is its place here. Owned.
  CArray<CKwImageButton*, CKwImageButton*> m_items;
  // Frame colour, width and on/off given to the pictures added later.
  COLORREF m_crFrame;
  int m_nFrameWidth;
  bool m_bFrame;
  // Caption font height given to every item built later.
  int m_nFontHeight;
  // Memory left free by a numbered series (SetMemoryReserve).
  ULONGLONG m_nMemoryReserve;

 private:
  // pos less half of size (each half truncated toward zero) when centre is true.
  static CPoint Place(CPoint pos, CSize size, bool centre);
  // Whether item i's rectangle holds pt.
  bool Holds(int i, CPoint pt);
  // Items 0 to 3 unselected, in the list's frame colour.
  void DeselectFirstFour();
};
