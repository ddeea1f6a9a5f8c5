#include <algorithm>

#include "afxwin.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument() {
  for (CView* pView : m_viewList) pView->m_pDocument = NULL;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }

void CDocument::SetPathName(LPCTSTR lpszPathName) { m_strPathName = lpszPathName; }

void CDocument::AddView(CView* pView) {
  ASSERT(pView && !pView->m_pDocument);
  m_viewList.push_back(pView);
  pView->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
  const auto found = std::find(m_viewList.begin(), m_viewList.end(), pView);
  if (found == m_viewList.end()) return;
  m_viewList.erase(found);
  pView->m_pDocument = NULL;
  OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  const std::vector<CView*> views = m_viewList;
  for (CView* pView : views)
    if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
  CFile file;
  if (!file.Open(lpszPathName, CFile::modeRead)) {
    TRACE(_T("The document %s could not be opened\n"), lpszPathName);
    return FALSE;
  }
  DeleteContents();
  CArchive archive(&file, CArchive::load);
  Serialize(archive);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  // Not deleted by the loss of its views meanwhile.
  const BOOL bAutoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;
  for (const std::vector<CView*> views = m_viewList; CView * pView : views) {
    if (std::find(m_viewList.begin(), m_viewList.end(), pView) == m_viewList.end()) continue;
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (pFrame)
      pFrame->DestroyWindow();
    else
      pView->DestroyWindow();
  }
  // Views whose windows could not go leave the document all the same.
  for (CView* pView : m_viewList) pView->m_pDocument = NULL;
  m_viewList.clear();
  m_bAutoDelete = bAutoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

void CDocument::DeleteContents() {}

void CDocument::OnChangedViewList() {
  if (m_viewList.empty() && m_bAutoDelete) OnCloseDocument();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::AssertValid() const {
  CCmdTarget::AssertValid();
  for (const CView* pView : m_viewList) ASSERT(pView->m_pDocument == this);
}
