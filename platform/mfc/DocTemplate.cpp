#include "afxwin.h"
#include "mfc/RuntimeObjects.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource),
      m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {
  m_strDocStrings.LoadString(nIDResource);
}

CDocTemplate::~CDocTemplate() = default;

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
  int start = 0;
  for (int field = 0; field < index; ++field) {
    start = m_strDocStrings.Find(u'\n', start) + 1;
    if (start == 0) {
      rString.Empty();
      return FALSE;
    }
  }
  const int end = m_strDocStrings.Find(u'\n', start);
  rString = m_strDocStrings.Mid(start, end < 0 ? m_strDocStrings.GetLength() - start : end - start);
  return !rString.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument() {
  CDocument* pDocument =
      static_cast<CDocument*>(platform::CreateObjectOf(m_pDocClass, RUNTIME_CLASS(CDocument)));
  if (!pDocument) {
    TRACE(_T("The document could not be made\n"));
    return NULL;
  }
  AddDocument(pDocument);
  return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CFrameWnd* pFrame =
      static_cast<CFrameWnd*>(platform::CreateObjectOf(m_pFrameClass, RUNTIME_CLASS(CFrameWnd)));
  if (!pFrame) {
    TRACE(_T("The frame could not be made\n"));
    return NULL;
  }
  // A frame whose window cannot be made has deleted itself.
  if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, NULL, &context)) {
    TRACE(_T("The frame's window could not be made\n"));
    return NULL;
  }
  return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString strTitle;
  if (!GetDocString(strTitle, docName)) GetDocString(strTitle, fileNewName);
  pDocument->SetTitle(strTitle);
}

CFrameWnd* CDocTemplate::FrameOf(const CDocument* pDoc) {
  return pDoc->m_viewList.empty() ? NULL : pDoc->m_viewList.front()->GetParentFrame();
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
  ASSERT(!pDoc->m_pDocTemplate);
  pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
  ASSERT(pDoc->m_pDocTemplate == this);
  pDoc->m_pDocTemplate = NULL;
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass,
                                       CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
  // An application that ends with its document still open: the document outlives the template.
  if (m_pOnlyDoc) CDocTemplate::RemoveDocument(m_pOnlyDoc);
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
  ASSERT(!m_pOnlyDoc);
  CDocTemplate::AddDocument(pDoc);
  m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
  ASSERT(m_pOnlyDoc == pDoc);
  CDocTemplate::RemoveDocument(pDoc);
  m_pOnlyDoc = NULL;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* pDocument = m_pOnlyDoc;
  CFrameWnd* pFrame = NULL;
  const bool created = !pDocument;
  if (created) {
    pDocument = CreateNewDocument();
    if (!pDocument) return NULL;
    pFrame = CreateNewFrame(pDocument, NULL);
    if (!pFrame) {
      // Its view (if it came so far) went with the frame, and took the document with it.
      if (m_pOnlyDoc == pDocument) {
        RemoveDocument(pDocument);
        delete pDocument;
      }
      return NULL;
    }
  } else {
    pFrame = FrameOf(pDocument);
  }

  BOOL opened = FALSE;
  if (lpszPathName) {
    opened = pDocument->OnOpenDocument(lpszPathName);
  } else {
    SetDefaultTitle(pDocument);
    opened = pDocument->OnNewDocument();
  }
  if (!opened) {
    if (created) {
      pFrame->DestroyWindow();
      if (m_pOnlyDoc == pDocument) {
        RemoveDocument(pDocument);
        delete pDocument;
      }
    }
    return NULL;
  }
  if (lpszPathName) pDocument->SetPathName(lpszPathName);

  CWinApp* pApp = AfxGetApp();
  if (created && pApp && !AfxGetMainWnd()) pApp->m_pMainWnd = pFrame;
  if (pFrame) InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
  return pDocument;
}

void CSingleDocTemplate::CloseAllDocuments(BOOL) {
  if (m_pOnlyDoc) m_pOnlyDoc->OnCloseDocument();
}
