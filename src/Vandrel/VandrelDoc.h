#pragma once
// CVandrelDoc: the program's document. It holds nothing: everything the program shows comes
// from the folders beside the executable, which the view reads.
#include <afxwin.h>

class CVandrelDoc : public CDocument {
 protected:
  // Made by the document template from the class's record.
  CVandrelDoc();
  DECLARE_DYNCREATE(CVandrelDoc)

 public:
  ~CVandrelDoc() override;
  // Nothing is read or written.
  void Serialize(CArchive& ar) override;
  void AssertValid() const override;
  // The base's answer as TRUE or FALSE; there is nothing of its own to set up.
  BOOL OnNewDocument() override;

 protected:
  DECLARE_MESSAGE_MAP()
};
