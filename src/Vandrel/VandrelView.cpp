#include "VandrelView.h"

#include <objbase.h>

#include <new>

#include "KwMessages.h"
#include "VandrelDoc.h"

namespace {

// Deletes the object, when there is one, and clears the pointer, so that nothing points at
// what has gone.
template <class T>
void DeleteOwned(T*& pObject) {
  if (pObject == NULL) return;
  delete pObject;
  pObject = NULL;
}

}  // namespace

IMPLEMENT_DYNCREATE(CVandrelView, CView)

BEGIN_MESSAGE_MAP(CVandrelView, CView)
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_MESSAGE(WM_HOOKKEY, &CVandrelView::OnMessageHookKey)
ON_MESSAGE(WM_HALFQUIT, &CVandrelView::OnMessageHalfQuit)
ON_MESSAGE(WM_REDRAWVIEW, &CVandrelView::OnMessageRedraw)
END_MESSAGE_MAP()

CVandrelView::CVandrelView()
    : m_pDeWindows(NULL),
      m_pScreenSurface(NULL),
      m_pCheckList(NULL),
      m_pUserChoiceLayer(NULL),
      m_pSetupFileParser(NULL) {}

CVandrelView::~CVandrelView() {}

CVandrelDoc* CVandrelView::GetDocument() const {
  ASSERT(m_pDocument != NULL && m_pDocument->IsKindOf(RUNTIME_CLASS(CVandrelDoc)));
  return static_cast<CVandrelDoc*>(m_pDocument);
}

void CVandrelView::AssertValid() const { CView::AssertValid(); }

BOOL CVandrelView::PreCreateWindow(CREATESTRUCT& cs) { return CView::PreCreateWindow(cs); }

void CVandrelView::OnDraw(CDC*) {}

void CVandrelView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  // Before any check list loads its pictures through the imaging component.
  CoInitializeEx(NULL, COINIT_MULTITHREADED);

  m_pDeWindows = new CKwDeWindows(this);
  m_pDeWindows->Activate(1);
  m_strAppFolder = CKwDeWindows::GetAppFolder();

  // After Activate: the client area now covers the whole screen.
  CRect rcClient;
  GetClientRect(&rcClient);
  bool bScreenOk = false;
  m_pScreenSurface = new CKwScreenSurface(KindPrimaryBlit, CSize(rcClient.right, rcClient.bottom),
                                          this, &bScreenOk);
  ASSERT(bScreenOk);

  bool bSetupOk = false;
  m_pSetupFileParser = new CKwSetupFileParser(m_strAppFolder + _T("\\setup.txt"), &bSetupOk);
  for (INT_PTR i = 0; i < m_pSetupFileParser->m_aUserChoices.GetSize(); i++)
    TRACE(_T("X:'%s'\n"), (LPCTSTR)m_pSetupFileParser->m_aUserChoices.GetAt(i));
  for (INT_PTR i = 0; i < m_pSetupFileParser->m_aGris.GetSize(); i++)
    TRACE(_T("Y:'%s'\n"), (LPCTSTR)m_pSetupFileParser->m_aGris.GetAt(i));
  for (INT_PTR i = 0; i < m_pSetupFileParser->m_aHuff.GetSize(); i++)
    TRACE(_T("Z:'%s'\n"), (LPCTSTR)m_pSetupFileParser->m_aHuff.GetAt(i));

  if (!bScreenOk) {
    // Nothing could ever be seen: rather than hold the device with a dead screen, the
    // program closes the ordinary way, which gives the device back.
    TRACE(_T("No screen to draw on: the program closes\n"));
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != NULL) pFrame->PostMessage(WM_CLOSE, 0, 0);
    return;
  }
  NewStartMenu();
}

void CVandrelView::NewStartMenu() {
  m_pUserChoiceLayer = new CKwUserChoiceLayer(m_pScreenSurface, m_pSetupFileParser, m_strAppFolder);
}

void CVandrelView::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_pCheckList != NULL) {
    if (!m_pCheckList->OnTap(nFlags, point)) OnMessageHalfQuit(0, 0);
    return;
  }
  if (m_pUserChoiceLayer == NULL) return;

  const int nButton = m_pUserChoiceLayer->OnTap(nFlags, point);
  TRACE(_T("Button = %d\n"), nButton);
  if (nButton <= 0 || nButton > m_pUserChoiceLayer->m_pSetup->m_aUserChoices.GetSize()) return;

  const CString strName = m_pUserChoiceLayer->m_pSetup->m_aUserChoices.GetAt(nButton - 1);
  TRACE(_T("Name = '%s'\n"), (LPCTSTR)strName);
  DeleteOwned(m_pUserChoiceLayer);

  // The application folder ends in a backslash already: the join holds two, which the file
  // system reads as one.
  const CString strFolder = m_strAppFolder + _T("\\UserData\\") + strName + _T("\\");
  m_pCheckList = new (std::nothrow) CKwCheckListModule(this, m_pScreenSurface, strFolder, false,
                                                       CKwCheckListModule::ModeTap);
  if (m_pCheckList == NULL) {
    // Never a screen without a way back: the start menu again.
    TRACE(_T("No check list for '%s': back to the start menu\n"), (LPCTSTR)strName);
    NewStartMenu();
  }
  Invalidate(TRUE);
}

void CVandrelView::OnPaint() {
  CPaintDC dc(this);
  if (m_pUserChoiceLayer != NULL) m_pUserChoiceLayer->Draw(&dc);
  if (m_pCheckList != NULL) m_pCheckList->Draw(&dc);
}

LRESULT CVandrelView::OnMessageHookKey(WPARAM wParam, LPARAM lParam) {
  if (m_pCheckList != NULL)
    m_pCheckList->OnKey(static_cast<UINT>(wParam), static_cast<BOOL>(lParam));
  return 0;
}

LRESULT CVandrelView::OnMessageHalfQuit(WPARAM, LPARAM) {
  TRACE(_T("OnMessageHalfQuit\n"));
  if (m_pCheckList != NULL) {
    DeleteOwned(m_pCheckList);
    NewStartMenu();
    Invalidate(TRUE);
  }
  return 0;
}

LRESULT CVandrelView::OnMessageRedraw(WPARAM, LPARAM) {
  Invalidate(FALSE);
  return 0;
}

void CVandrelView::OnDestroy() {
  CView::OnDestroy();
  CoUninitialize();
  // The start menu and the check list use the screen surface and the reader: they go first.
  DeleteOwned(m_pUserChoiceLayer);
  DeleteOwned(m_pCheckList);
  DeleteOwned(m_pScreenSurface);
  DeleteOwned(m_pDeWindows);
  DeleteOwned(m_pSetupFileParser);
}
