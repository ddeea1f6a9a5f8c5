/*
 * Records, as text in one process-wide list and in order, what the framework does to a test
 * document, frame, view and application. Each command reaches a different set of handlers, each
 * noting which object got it, so a test can see how far a command travels. InitInstance builds a
 * single-document template from these classes, lets the shell command make the first document,
 * frame and view, then shows the main window.
 */
#include "support/TestApplication.h"

#include "afxres.h"

namespace testing_support {

// A function-local static, made on first use, so any constructor can note into it; nothing in this
// file empties it.
std::vector<std::string>& Events() {
  static std::vector<std::string> s_events;
  return s_events;
}

void Note(const std::string& event) { Events().push_back(event); }

bool TestDoc::s_refuseNew = false;

IMPLEMENT_DYNCREATE(TestDoc, CDocument)

BEGIN_MESSAGE_MAP(TestDoc, CDocument)
ON_COMMAND(kEveryone, &TestDoc::OnEveryone)
ON_COMMAND(kDocumentOnward, &TestDoc::OnDocumentOnward)
END_MESSAGE_MAP()

TestDoc::TestDoc() { Note("document made"); }
TestDoc::~TestDoc() { Note("document deleted"); }

BOOL TestDoc::OnNewDocument() {
  Note("OnNewDocument");
  // The base runs and the call is noted whatever s_refuseNew says; the flag only turns a success
  // into FALSE.
  return CDocument::OnNewDocument() && !s_refuseNew;
}

BOOL TestDoc::OnOpenDocument(LPCTSTR lpszPathName) {
  Note("OnOpenDocument");
  return CDocument::OnOpenDocument(lpszPathName);
}

void TestDoc::Serialize(CArchive& ar) {
  // Only the direction is noted: nothing is read or written.
  Note(ar.IsLoading() ? "Serialize load" : "Serialize store");
}

void TestDoc::OnEveryone() { Note("document: everyone"); }
void TestDoc::OnDocumentOnward() { Note("document: document onward"); }

IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
ON_WM_CREATE()
ON_MESSAGE(WM_SHOWWINDOW, &TestFrame::OnShowWindowMessage)
ON_COMMAND(kEveryone, &TestFrame::OnEveryone)
ON_COMMAND(kDocumentOnward, &TestFrame::OnDocumentOnward)
ON_COMMAND(kFrameOnward, &TestFrame::OnFrameOnward)
END_MESSAGE_MAP()

TestFrame::TestFrame() { Note("frame made"); }
TestFrame::~TestFrame() { Note("frame deleted"); }

int TestFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  Note("frame OnCreate");
  // Any result of the base other than -1 becomes 0.
  return CFrameWnd::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

LRESULT TestFrame::OnShowWindowMessage(WPARAM wParam, LPARAM) {
  Note(wParam ? "frame shown" : "frame hidden");
  // Handled here without calling the base frame's handler.
  return 0;
}

void TestFrame::OnEveryone() { Note("frame: everyone"); }
void TestFrame::OnDocumentOnward() { Note("frame: document onward"); }
void TestFrame::OnFrameOnward() { Note("frame: frame onward"); }

IMPLEMENT_DYNCREATE(TestView, CView)

BEGIN_MESSAGE_MAP(TestView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_COMMAND(kEveryone, &TestView::OnEveryone)
END_MESSAGE_MAP()

TestView::TestView() { Note("view made"); }
TestView::~TestView() { Note("view deleted"); }

int TestView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  Note("view OnCreate");
  return CView::OnCreate(lpCreateStruct);
}

void TestView::OnInitialUpdate() {
  Note("OnInitialUpdate");
  CView::OnInitialUpdate();
}

// Counts paints without drawing; tests read m_draws.
void TestView::OnDraw(CDC*) { ++m_draws; }

void TestView::OnDestroy() {
  Note("view OnDestroy");
  CView::OnDestroy();
}

void TestView::OnEveryone() { Note("view: everyone"); }

// IMPLEMENT_DYNAMIC rather than DYNCREATE gives the class no way to be created from its runtime
// class.
IMPLEMENT_DYNAMIC(UncreatableView, CView)

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
ON_COMMAND(kEveryone, &TestApp::OnEveryone)
ON_COMMAND(kDocumentOnward, &TestApp::OnDocumentOnward)
ON_COMMAND(kFrameOnward, &TestApp::OnFrameOnward)
ON_COMMAND(kApplicationOnly, &TestApp::OnApplicationOnly)
END_MESSAGE_MAP()

TestApp::TestApp(LPCTSTR lpszAppName, CRuntimeClass* pViewClass)
    : CWinApp(lpszAppName), m_pViewClass(pViewClass) {}

// As a wizard-made program starts.
BOOL TestApp::InitInstance() {
  Note("InitInstance");
  SetRegistryKey(_T("Local AppWizard-Generated Applications"));
  CSingleDocTemplate* pTemplate =
      new CSingleDocTemplate(128, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), m_pViewClass);
  // The application owns the template from here on.
  AddDocTemplate(pTemplate);
  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  // When the command line asks for nothing, this runs File New, which makes document, frame and
  // view; a refused document or a view that cannot be made ends InitInstance with FALSE.
  if (!ProcessShellCommand(cmdInfo)) return FALSE;
  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  // Runs only after the main window has been shown and updated.
  if (m_afterInit) m_afterInit();
  return TRUE;
}

int TestApp::ExitInstance() {
  Note("ExitInstance");
  return CWinApp::ExitInstance();
}

void TestApp::OnEveryone() { Note("application: everyone"); }
void TestApp::OnDocumentOnward() { Note("application: document onward"); }
void TestApp::OnFrameOnward() { Note("application: frame onward"); }
void TestApp::OnApplicationOnly() { Note("application: application only"); }

}  // namespace testing_support
