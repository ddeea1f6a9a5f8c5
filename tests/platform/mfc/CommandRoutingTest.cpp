/*
 * Checks how command messages travel through the running document/view application the fixture
 * starts. Each fixture command is handled from a different target onward, so the first handler
 * reached shows the route's order. Events records which handlers ran. OnCmdMsg with an
 * AFX_CMDHANDLERINFO names the target that would handle a command without running it.
 */
#include <gmock/gmock.h>

#include "afxres.h"
#include "support/FrameworkFixture.h"

namespace framework_tests {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;

using CommandRouting = RunningAppTest;

// A command the frame gets (from a menu or an accelerator) goes to the active view, its
// document, the frame and the application, in that order, and stops at the first handler.
TEST_F(CommandRouting, TheFramesCommandsGoToViewDocumentFrameAndApplicationInThatOrder) {
  CView* pView = m_view;
  CCmdTarget* pDocument = pView->GetDocument();
  const struct {
    UINT command;
    const char* handledBy;
    CCmdTarget* target;
  } cases[] = {
      {kEveryone, "view: everyone", pView},
      {kDocumentOnward, "document: document onward", pDocument},
      {kFrameOnward, "frame: frame onward", m_frame},
      {kApplicationOnly, "application: application only", m_app.get()},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the check sees only the handlers this one command reached.
    Events().clear();
    // wParam carries the command id with notification code 0 in its high word, the form a menu
    // command takes.
    m_frame->SendMessage(WM_COMMAND, c.command);
    EXPECT_THAT(Events(), ElementsAre(c.handledBy));
    AFX_CMDHANDLERINFO info{nullptr};
    EXPECT_TRUE(m_frame->OnCmdMsg(c.command, CN_COMMAND, NULL, &info));
    EXPECT_EQ(info.pTarget, c.target) << c.handledBy;
  }
  Events().clear();
  m_frame->SendMessage(WM_COMMAND, kNobody);
  EXPECT_THAT(Events(), ElementsAre());
  AFX_CMDHANDLERINFO info{nullptr};
  EXPECT_FALSE(m_frame->OnCmdMsg(kNobody, CN_COMMAND, NULL, &info));
  EXPECT_THAT(Events(), ElementsAre()) << "asking calls no handler";
}

TEST_F(CommandRouting, AViewsOwnCommandsGoToTheViewAndItsDocumentOnly) {
  // A view routes to itself and its document only, so the frame-onward command goes unhandled and
  // only the document's handler is recorded.
  m_view->SendMessage(WM_COMMAND, kDocumentOnward);
  m_view->SendMessage(WM_COMMAND, kFrameOnward);
  EXPECT_THAT(Events(), ElementsAre("document: document onward"));
}

TEST_F(CommandRouting, ANotificationCodeOtherThanACommandFindsNoCommandHandler) {
  // Notification code 1 in the high word is not a command, so even the command every target
  // handles runs nothing.
  m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(kEveryone, 1));
  EXPECT_THAT(Events(), ElementsAre());
}

TEST_F(CommandRouting, FileNewGoesThroughTheApplicationsMapToTheBasesHandler) {
  m_frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
  // The base handler starts a new document in the existing frame, so the document and the view
  // record their reinitialisation.
  EXPECT_THAT(Events(), ElementsAre("OnNewDocument", "OnInitialUpdate"));
}

}  // namespace
}  // namespace framework_tests
