#pragma once
// The framework tests' own small application: a document, a frame and a view that note what
// happens to them, an application whose InitInstance makes them as a wizard-made program
// does, and command handlers on each of them for the routing tests.
#include <afxwin.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// What happened, in order.
std::vector<std::string>& Events();
void Note(const std::string& event);

// Commands and who handles them: all four, the document and those behind it, the frame and
// the application, the application alone, nobody.
enum Command : UINT {
  kEveryone = 41001,
  kDocumentOnward = 41002,
  kFrameOnward = 41003,
  kApplicationOnly = 41004,
  kNobody = 41005,
};

class TestDoc : public CDocument {
  DECLARE_DYNCREATE(TestDoc)

 public:
  TestDoc();
  ~TestDoc() override;
  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
  void Serialize(CArchive& ar) override;

  // The next documents refuse to start.
  static bool s_refuseNew;

 protected:
  afx_msg void OnEveryone();
  afx_msg void OnDocumentOnward();
  DECLARE_MESSAGE_MAP()
};

class TestFrame : public CFrameWnd {
  DECLARE_DYNCREATE(TestFrame)

 public:
  TestFrame();
  ~TestFrame() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg LRESULT OnShowWindowMessage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnEveryone();
  afx_msg void OnDocumentOnward();
  afx_msg void OnFrameOnward();
  DECLARE_MESSAGE_MAP()
};

class TestView : public CView {
  DECLARE_DYNCREATE(TestView)

 public:
  TestView();
  ~TestView() override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;

  int m_draws = 0;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnEveryone();
  DECLARE_MESSAGE_MAP()
};

// A view that cannot be made from its record: the frame's creation fails.
class UncreatableView : public CView {
  DECLARE_DYNAMIC(UncreatableView)

 public:
  void OnDraw(CDC*) override {}
};

class TestApp : public CWinApp {
 public:
  // The template's view class (TestView unless a test makes it another).
  TestApp(LPCTSTR lpszAppName, CRuntimeClass* pViewClass = RUNTIME_CLASS(TestView));
  BOOL InitInstance() override;
  int ExitInstance() override;

  // Runs at the end of a successful InitInstance.
  std::function<void()> m_afterInit;

 protected:
  afx_msg void OnEveryone();
  afx_msg void OnDocumentOnward();
  afx_msg void OnFrameOnward();
  afx_msg void OnApplicationOnly();
  DECLARE_MESSAGE_MAP()

 private:
  CRuntimeClass* m_pViewClass;
};

}  // namespace testing_support
