/*
 * Checks the document/view application from start to end. It covers the order in which
 * InitInstance makes the document, frame and view and a close takes them down, and what failures
 * leave behind and which exit code they give. It also covers how the command line is split and
 * used to open a file, and how the running application paints, reuses its objects on File New and
 * keeps the view sized. RunEntry runs the application's entry and returns its exit code;
 * m_afterInit runs inside it after InitInstance, where a test takes its snapshot and posts
 * WM_CLOSE to end the run. Events holds, in order, the lifecycle steps the fixture's classes
 * record.
 */
#include <gmock/gmock.h>

#include "afxres.h"
#include "support/FrameworkFixture.h"

namespace framework_tests {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// What the running application looked like once InitInstance was done.
struct Running {
  // A snapshot taken while the application runs, because its objects are gone once RunEntry
  // returns.
  CWnd* mainWnd = nullptr;
  CString title;
  CRect frameClient;
  CRect viewRect;
  CView* activeView = nullptr;
  CDocument* document = nullptr;
  CString documentTitle;
  bool viewIsTestView = false;
  bool viewsDocument = false;
  int accelerators = 0;
};

// Reads the main frame, its active view and document, and the count of the frame's accelerators.
Running Look() {
  Running running;
  auto* pFrame = static_cast<CFrameWnd*>(AfxGetMainWnd());
  running.mainWnd = pFrame;
  pFrame->GetWindowText(running.title);
  pFrame->GetClientRect(&running.frameClient);
  running.activeView = pFrame->GetActiveView();
  running.document = pFrame->GetActiveDocument();
  if (running.activeView) {
    running.activeView->GetWindowRect(&running.viewRect);
    // Turns the view's screen rectangle into the frame's client coordinates so it can be compared
    // with the client area.
    pFrame->ScreenToClient(&running.viewRect);
    running.viewIsTestView = running.activeView->IsKindOf(RUNTIME_CLASS(TestView));
    running.viewsDocument = running.activeView->GetDocument() == running.document;
  }
  if (running.document) running.documentTitle = running.document->GetTitle();
  // With a null buffer this returns the number of entries in the table instead of copying them.
  running.accelerators = CopyAcceleratorTableW(pFrame->m_hAccelTable, NULL, 0);
  return running;
}

class DocView : public FrameworkTest {};

TEST_F(DocView, AStartMakesDocumentFrameAndViewInOrderAndACloseUndoesThemAndEndsWithZero) {
  TestApp app(AppName().c_str());
  Running running;
  app.m_afterInit = [&] {
    running = Look();
    // Posted rather than sent, so the close runs from the message loop after this hook returns.
    AfxGetMainWnd()->PostMessage(WM_CLOSE);
  };
  // 0 is the exit code of a run that started and was then closed.
  EXPECT_EQ(RunEntry(), 0);
  EXPECT_THAT(Events(),
              ElementsAre("InitInstance", "document made", "frame made", "frame OnCreate",
                          "view made", "view OnCreate", "OnNewDocument", "OnInitialUpdate",
                          "frame shown", "view OnDestroy", "view deleted", "frame deleted",
                          "document deleted", "ExitInstance"));
  EXPECT_EQ(running.title, _T("Vandrel")) << "the template string's window title";
  EXPECT_EQ(running.documentTitle, _T("Vandrel")) << "no document name: the new-file name";
  ASSERT_NE(running.activeView, nullptr);
  EXPECT_TRUE(running.viewIsTestView);
  EXPECT_TRUE(running.viewsDocument);
  EXPECT_EQ(running.viewRect, running.frameClient) << "the view covers the frame's client area";
  EXPECT_EQ(running.accelerators, 5) << "the frame's accelerator table";
}

TEST_F(DocView, WhatCannotBeMadeLeavesNothingAndTheStartFailsWithOne) {
  const struct {
    const char* what;
    CRuntimeClass* viewClass;
    bool refuseNew;
    std::vector<std::string> events;
  } cases[] = {
      {"a view that cannot be made",
       RUNTIME_CLASS(UncreatableView),
       false,
       {"InitInstance", "document made", "frame made", "frame OnCreate", "frame deleted",
        "document deleted", "ExitInstance"}},
      {"a document that refuses to start",
       RUNTIME_CLASS(TestView),
       true,
       {"InitInstance", "document made", "frame made", "frame OnCreate", "view made",
        "view OnCreate", "OnNewDocument", "view OnDestroy", "view deleted", "document deleted",
        "frame deleted", "ExitInstance"}},
  };
  // In the first case the view cannot be made, so the frame goes before the document; in the
  // second the document refuses, so the view goes first, then the document, then the frame.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Events().clear();
    // A static switch the document reads, so it must be set before the run starts.
    TestDoc::s_refuseNew = c.refuseNew;
    TestApp app(AppName().c_str(), c.viewClass);
    // A failed start exits with 1 and leaves neither a window nor a main window.
    EXPECT_EQ(RunEntry(), 1);
    EXPECT_THAT(Events(), ElementsAreArray(c.events));
    EXPECT_EQ(platform::LiveWindowCount(), 0);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
  }
}

TEST_F(DocView, AnApplicationWithoutANameTakesItsTitleString) {
  TestApp app(NULL);
  CString name;
  app.m_afterInit = [&] {
    // Read during the run, while the application object holds its chosen name.
    name = app.m_pszAppName;
    AfxGetMainWnd()->PostMessage(WM_CLOSE);
  };
  EXPECT_EQ(RunEntry(), 0);
  EXPECT_EQ(name, _T("Vandrel"));
}

TEST_F(DocView, AFileOnTheCommandLineIsOpenedThroughSerializeAndAMissingOneFailsTheStart) {
  testing_support::TempFolder folder;
  folder.Write("notes.txt", "x");
  {
    TestApp app(AppName().c_str());
    CString path;
    app.m_afterInit = [&] {
      path = static_cast<CFrameWnd*>(AfxGetMainWnd())->GetActiveDocument()->GetPathName();
      AfxGetMainWnd()->PostMessage(WM_CLOSE);
    };
    const std::u16string file = folder.DevicePath("notes.txt");
    // The quoted path is parsed as the file to open, so the document loads through Serialize
    // instead of starting new.
    EXPECT_EQ(RunEntry(u"\"" + file + u"\""), 0);
    EXPECT_EQ(path, CString(file.c_str()));
    EXPECT_THAT(Events(), ::testing::Contains("Serialize load"));
    EXPECT_THAT(Events(), ::testing::Not(::testing::Contains("OnNewDocument")));
  }
  Events().clear();
  TestApp app(AppName().c_str());
  // Opening a missing file fails before any load, so the document is deleted and the start returns
  // 1.
  EXPECT_EQ(RunEntry(folder.DevicePath("missing.txt")), 1);
  EXPECT_THAT(Events(), ::testing::Contains("OnOpenDocument"));
  EXPECT_THAT(Events(), ::testing::Not(::testing::Contains("Serialize load")));
  EXPECT_THAT(Events(), ::testing::Contains("document deleted"));
}

TEST_F(DocView, TheCommandLineIsSplitAsTheHandheldSplitsIt) {
  const struct {
    const char16_t* line;
    int command;
    const char16_t* file;
  } cases[] = {
      {u"", CCommandLineInfo::FileNew, u""},
      {u"/nologo -x", CCommandLineInfo::FileNew, u""},
      {u"notes.txt", CCommandLineInfo::FileOpen, u"notes.txt"},
      {u"\"\\My Documents\\a b.txt\" other.txt", CCommandLineInfo::FileOpen,
       u"\\My Documents\\a b.txt"},
      {u"/flag first second", CCommandLineInfo::FileOpen, u"first"},
  };
  for (const auto& c : cases) {
    TestApp app(AppName().c_str());
    std::u16string line = c.line;
    // m_lpCmdLine points into line, which lives through this iteration and so outlives
    // ParseCommandLine.
    app.m_lpCmdLine = line.data();
    CCommandLineInfo info;
    // Parameters starting with / or - are skipped; the first plain parameter, quoted or not,
    // becomes the file and turns the command into FileOpen, and later parameters are ignored.
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, c.command) << platform::Utf16ToUtf8(c.line);
    EXPECT_EQ(info.m_strFileName, CString(c.file)) << platform::Utf16ToUtf8(c.line);
  }
}

using RunningApp = RunningAppTest;

TEST_F(RunningApp, TheViewDrawsWhenShownAndWhenItsDocumentChanges) {
  EXPECT_GE(m_view->m_draws, 1) << "the first paint after the frame was shown";
  const int draws = m_view->m_draws;
  testing_support::RunUntilIdle();
  EXPECT_EQ(m_view->m_draws, draws) << "nothing to paint";
  // With no sender, every view gets OnUpdate, which invalidates it, so one more paint follows once
  // idle.
  m_view->GetDocument()->UpdateAllViews(NULL);
  testing_support::RunUntilIdle();
  EXPECT_EQ(m_view->m_draws, draws + 1) << "OnUpdate invalidates the view";
  // Passing the view as sender leaves it out of the update, so no paint follows.
  m_view->GetDocument()->UpdateAllViews(m_view);
  testing_support::RunUntilIdle();
  EXPECT_EQ(m_view->m_draws, draws + 1) << "the sender is not updated";
}

TEST_F(RunningApp, AnotherFileNewReusesTheDocumentFrameAndView) {
  CDocument* pDocument = m_view->GetDocument();
  // In a single-document application, a second File New reinitialises the same document and view.
  m_app->OnFileNew();
  EXPECT_THAT(Events(), ElementsAre("OnNewDocument", "OnInitialUpdate"));
  EXPECT_EQ(AfxGetMainWnd(), m_frame);
  EXPECT_EQ(m_frame->GetActiveView(), m_view);
  EXPECT_EQ(m_view->GetDocument(), pDocument);
}

TEST_F(RunningApp, TheFrameKeepsTheViewOverItsClientArea) {
  // The view's client area must match the full 300 by 200 given to the frame.
  m_frame->MoveWindow(0, 0, 300, 200);
  CRect view;
  m_view->GetClientRect(&view);
  EXPECT_EQ(view, CRect(0, 0, 300, 200));
}

// The document goes with its last view.
TEST_F(RunningApp, AFrameDestroyedWithoutACloseTakesItsViewAndDocumentAlong) {
  // Destroying the window directly skips the close path, yet the view's destruction deletes the
  // document, and the frame is deleted last.
  m_frame->DestroyWindow();
  EXPECT_THAT(Events(),
              ElementsAre("view OnDestroy", "view deleted", "document deleted", "frame deleted"));
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

TEST_F(RunningApp, FileOpenHasNoDialogToAskWithAndOpensNothing) {
  m_frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
  // Without a file dialog the command records nothing, and the active document stays the view's.
  EXPECT_THAT(Events(), ElementsAre());
  EXPECT_EQ(m_frame->GetActiveDocument(), m_view->GetDocument());
}

}  // namespace
}  // namespace framework_tests
