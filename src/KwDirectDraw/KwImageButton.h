#pragma once
// CKwImageButton: one item of a picture list: a 32-bit surface holding a picture from a .jpg
// file (with its sound and caption files beside it) or a blank box, its place and size on the
// back buffer and its frame. CKwCaption: the text drawn onto an item.
#include "KwSurface.h"

// A caption: the text drawn onto a picture item; empty for none. Passed by value.
class CKwCaption {
 public:
  // A caption with no text.
  CKwCaption();
  CKwCaption(const CKwCaption& other);
  CKwCaption& operator=(const CKwCaption& other);
  ~CKwCaption();

  // The caption's text; lines end in CR LF.
  CString m_strText;
};

class CKwImageButton : public CKwSurface {
 public:
  // Picture item: loads picturePath at the picture's own size; *ok (ok is required) tells
  // whether it loaded.
  // Only a loaded item gets its paths, frame, font height and caption (drawn into its pixels
  // at once); an item that did not load is only fit to be deleted.
  CKwImageButton(CString picturePath, int fontHeight, bool* ok);
  // Box item: a blank surface of width x height, no files and no caption; *ok tells whether
  // the surface was made. The fields are set either way.
  CKwImageButton(int width, int height, int fontHeight, bool* ok);
  ~CKwImageButton();

  // Blits the item onto the back buffer at pos, stretched to size (its own size for a
  // negative width), then frames the item's stored rectangle when the frame is on. The blit
  // happens even when the back buffer cannot be drawn on; the frame then does not.
  void Draw(CPoint pos, CSize size);
  // The caption in the file textPath: its first 100 bytes up to a zero byte, from the ANSI
  // code page; empty when the file cannot be opened or read.
  CKwCaption ReadCaption(CString textPath);
  // Draws the caption's text centred as a block into the item's own pixels, bold, in
  // m_nFontHeight; nothing for an empty text or when the surface cannot be drawn on.
  void DrawCaption(CKwCaption caption);

  // The picture, its sound (the start menu sets its boxes' own) and its caption file.
  CString m_strPicturePath;
  CString m_strSoundPath;
  CString m_strTextPath;
  // Top-left corner and size on the back buffer; the item's own size at (0, 0) until the
  // image list places it.
  CPoint m_ptPos;
  CSize m_size;
  // Frame colour and pen width.
  COLORREF m_crFrame;
  int m_nFrameWidth;
  // Caption font height in the item surface's own pixels.
  int m_nFontHeight;
  // Whether the frame is drawn; the selection mark of the list's selection.
  bool m_bFrame;
  bool m_bSelected;
  // The picture path less its last four characters: the stem of the three paths.
  CString m_strBaseName;
  // The caption read from the caption file (drawn into the pixels already).
  CKwCaption m_caption;

 private:
  // The frame, font and selection defaults that every complete item starts with.
  void SetDefaults(int fontHeight);
};
