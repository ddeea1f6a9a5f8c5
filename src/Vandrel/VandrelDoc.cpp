#include "VandrelDoc.h"

IMPLEMENT_DYNCREATE(CVandrelDoc, CDocument)

BEGIN_MESSAGE_MAP(CVandrelDoc, CDocument)
END_MESSAGE_MAP()

CVandrelDoc::CVandrelDoc() {}

CVandrelDoc::~CVandrelDoc() {}

BOOL CVandrelDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  return TRUE;
}

void CVandrelDoc::Serialize(CArchive&) {}

void CVandrelDoc::AssertValid() const { CDocument::AssertValid(); }
