/*
 * Checks message maps and runtime classes. A message goes to the most derived map that lists it,
 * then to base maps, then to DefWindowProc, and handlers get cracked parameters. A window whose
 * creation fails still gets PostNcDestroy, and CRuntimeClass reports names, bases and dynamic
 * creation. BaseWnd records its handlers in m_calls; DerivedWnd overrides one message and adds
 * WM_DESTROY, and Make creates either as a visible popup through CreateEx.
 */
#include <gmock/gmock.h>

#include "support/FrameworkFixture.h"

namespace framework_tests {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;

constexpr UINT kPing = WM_APP + 1;      // both classes map it: the derived one's handler wins
constexpr UINT kBaseOnly = WM_APP + 2;  // only the base maps it
constexpr UINT kUnmapped = WM_APP + 3;

// A window class with a map, and one derived from it with a map of its own.
class BaseWnd : public CWnd {
 public:
  // Passing a flag makes the object own itself: PostNcDestroy then sets the flag and deletes the
  // object, so only heap objects may pass one.
  explicit BaseWnd(bool* deleted = nullptr) : m_deleted(deleted) {}

  std::vector<std::string> m_calls;
  bool m_failCreate = false;
  bool m_refusePreCreate = false;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    // A refusal returns FALSE before the base runs, which stops creation.
    return !m_refusePreCreate && CWnd::PreCreateWindow(cs);
  }
  void PostNcDestroy() override {
    if (m_deleted) {
      *m_deleted = true;
      delete this;
    }
  }
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    m_calls.push_back("OnCreate " + platform::Utf16ToUtf8(lpCreateStruct->lpszName));
    // Returning -1 makes creation fail after WM_CREATE.
    return m_failCreate ? -1 : CWnd::OnCreate(lpCreateStruct);
  }
  afx_msg void OnSize(UINT nType, int cx, int cy) {
    m_calls.push_back("OnSize " + std::to_string(nType) + " " + std::to_string(cx) + "x" +
                      std::to_string(cy));
  }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
    m_calls.push_back("OnLButtonDown " + std::to_string(nFlags) + " " + std::to_string(point.x) +
                      "," + std::to_string(point.y));
  }
  afx_msg void OnPaint() {
    m_calls.push_back("OnPaint");
    // The base handler lets default processing validate the update region.
    CWnd::OnPaint();
  }
  afx_msg LRESULT OnPing(WPARAM wParam, LPARAM lParam) {
    m_calls.push_back("base ping");
    // Returns the sum of the two parameters, so a send with 3 and 4 gives 7.
    return static_cast<LRESULT>(wParam + lParam);
  }
  afx_msg LRESULT OnBaseOnly(WPARAM, LPARAM) {
    m_calls.push_back("base only");
    return 7;
  }
  DECLARE_MESSAGE_MAP()

 private:
  bool* m_deleted;
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_MESSAGE(kPing, &BaseWnd::OnPing)
ON_MESSAGE(kBaseOnly, &BaseWnd::OnBaseOnly)
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
 protected:
  afx_msg LRESULT OnPing(WPARAM, LPARAM) {
    m_calls.push_back("derived ping");
    // A result different from the base's, so a send shows which handler ran.
    return 2;
  }
  afx_msg void OnDestroy() {
    m_calls.push_back("OnDestroy");
    CWnd::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
ON_MESSAGE(kPing, &DerivedWnd::OnPing)
ON_WM_DESTROY()
END_MESSAGE_MAP()

class MessageMaps : public FrameworkTest {
 protected:
  template <class Wnd>
  void Make(Wnd& wnd, const RECT& rect = CRect(10, 20, 110, 70)) {
    // The default rectangle from (10, 20) to (110, 70) gives a 100 by 50 window.
    ASSERT_TRUE(wnd.CreateEx(0, NULL, u"map", WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, NULL, NULL));
  }
};

TEST_F(MessageMaps, AMessageGoesToTheMostDerivedHandlerAndTheChainReachesTheBase) {
  DerivedWnd wnd;
  Make(wnd);
  // Creation already recorded OnCreate and OnSize; clearing leaves only the sends below.
  wnd.m_calls.clear();
  EXPECT_EQ(wnd.SendMessage(kPing, 3, 4), 2);
  EXPECT_EQ(wnd.SendMessage(kBaseOnly), 7);
  // No map lists kUnmapped, and DefWindowProc returns 0 for it.
  EXPECT_EQ(wnd.SendMessage(kUnmapped), 0) << "DefWindowProc";
  wnd.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"renamed"));
  EXPECT_THAT(wnd.m_calls, ElementsAre("derived ping", "base only"));
  CString title;
  wnd.GetWindowText(title);
  EXPECT_EQ(title, _T("renamed")) << "a message no map has goes to DefWindowProc";

  BaseWnd base;
  Make(base);
  base.m_calls.clear();
  // The base runs its own ping: 3 + 4 = 7.
  EXPECT_EQ(base.SendMessage(kPing, 3, 4), 7);
  EXPECT_THAT(base.m_calls, ElementsAre("base ping"));
  wnd.DestroyWindow();
  // The derived map's WM_DESTROY entry runs on destruction.
  EXPECT_THAT(wnd.m_calls, ElementsAre("derived ping", "base only", "OnDestroy"));
  base.DestroyWindow();
}

TEST_F(MessageMaps, HandlersGetTheMessagesParametersInTheirOwnForm) {
  BaseWnd wnd;
  Make(wnd);
  // Creation sends WM_CREATE with the window name, then WM_SIZE with type 0 and the 100 by 50
  // client size.
  EXPECT_THAT(wnd.m_calls, ElementsAre("OnCreate map", "OnSize 0 100x50"));
  wnd.m_calls.clear();
  wnd.MoveWindow(10, 100, 40, 30);
  // The window's top-left is now (10, 100), so the tap at screen (15, 105) arrives as client point
  // (5, 5), with flag 1 for the left button held.
  testing_support::InjectTap(15, 105);
  testing_support::RunUntilIdle();
  // The paint comes last, from the idle run after the move and the tap.
  EXPECT_THAT(wnd.m_calls, ElementsAre("OnSize 0 40x30", "OnLButtonDown 1 5,5", "OnPaint"));
  EXPECT_FALSE(::GetUpdateRect(wnd.m_hWnd, NULL, FALSE)) << "the base's OnPaint painted (Default)";
  wnd.DestroyWindow();
}

TEST_F(MessageMaps, AnObjectWhoseWindowCannotBeMadeGetsPostNcDestroy) {
  const struct {
    const char* why;
    bool failCreate;
    bool refusePreCreate;
  } cases[] = {{"OnCreate gives -1", true, false}, {"PreCreateWindow refuses", false, true}};
  for (const auto& c : cases) {
    bool deleted = false;
    auto* wnd = new BaseWnd(&deleted);
    wnd->m_failCreate = c.failCreate;
    wnd->m_refusePreCreate = c.refusePreCreate;
    // Both failures end creation with FALSE and still reach PostNcDestroy, which sets the flag and
    // deletes the object.
    EXPECT_FALSE(wnd->CreateEx(0, NULL, u"map", WS_POPUP, 0, 0, 10, 10, NULL, NULL)) << c.why;
    EXPECT_TRUE(deleted) << c.why;
    EXPECT_EQ(platform::LiveWindowCount(), 0) << c.why;
  }
}

TEST_F(MessageMaps, RunTimeClassesKnowTheirNamesTheirBasesAndHowToMakeOne) {
  // TestView supports dynamic creation, so this builds one and records "view made".
  CObject* pObject = RUNTIME_CLASS(TestView)->CreateObject();
  ASSERT_NE(pObject, nullptr);
  EXPECT_STREQ(pObject->GetRuntimeClass()->m_lpszClassName, "TestView");
  for (CRuntimeClass* base : {RUNTIME_CLASS(TestView), RUNTIME_CLASS(CView), RUNTIME_CLASS(CWnd),
                              RUNTIME_CLASS(CCmdTarget), RUNTIME_CLASS(CObject)})
    EXPECT_TRUE(pObject->IsKindOf(base)) << base->m_lpszClassName;
  EXPECT_FALSE(pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
  EXPECT_FALSE(pObject->IsKindOf(RUNTIME_CLASS(CDocument)));
  delete pObject;

  EXPECT_EQ(RUNTIME_CLASS(UncreatableView)->CreateObject(), nullptr) << "no record to make it from";
  // CView is abstract, so it cannot be built dynamically and gives null.
  EXPECT_EQ(RUNTIME_CLASS(CView)->CreateObject(), nullptr);
  CObject* pFrame = RUNTIME_CLASS(CFrameWnd)->CreateObject();
  EXPECT_STREQ(pFrame->GetRuntimeClass()->m_lpszClassName, "CFrameWnd");
  delete pFrame;
  EXPECT_STREQ(RUNTIME_CLASS(CSingleDocTemplate)->m_pBaseClass->m_lpszClassName, "CDocTemplate");
  // Only the TestView made and deleted above records anything; the null results and the frame add
  // nothing.
  EXPECT_THAT(Events(), ElementsAre("view made", "view deleted"));
}

}  // namespace
}  // namespace framework_tests
