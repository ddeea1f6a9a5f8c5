/*
 * Checks modal dialogs built from resource templates: how DoModal ends and what it returns, when
 * data exchange runs, and how the owner is disabled and then takes the foreground back. It also
 * checks how templates are laid out in dialog units of their font, what reaches the screen, and
 * the resolution-aware relayout and display-mode helpers. TestDialog records its steps and offers
 * two hooks: one runs in OnInitDialog, and one runs from a timer inside the dialog's own modal
 * loop, where tests read the live dialog and end it. The Dialogs fixture makes a shown frame the
 * main window and owner, and after each test checks that only the frame remains and that it is
 * enabled.
 */
#include <gmock/gmock.h>

#include "DeviceResolutionAware.h"
#include "device/Backends.h"
#include "mfc/MainWindow.h"
#include "support/Canvas.h"
#include "support/FrameworkFixture.h"

namespace framework_tests {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;

// Template ids the tests load; the kBigFont template uses a font twice the normal size, and the
// kUnknownControl template names a control that cannot be made.
constexpr UINT kAbout = 100;
constexpr UINT kAboutWide = 200;
constexpr UINT kBigFont = 1000;
constexpr UINT kUnknownControl = 1001;

// The About box's template, with what happens to it recorded; m_onShown runs inside the
// dialog's own loop once the dialog shows.
class TestDialog : public CDialog {
 public:
  explicit TestDialog(UINT id = kAbout) : CDialog(id) {}

  std::function<void(TestDialog&)> m_onInit;
  std::function<void(TestDialog&)> m_onShown;
  std::vector<std::string> m_calls;

  // The control's place in the dialog's client coordinates.
  CRect ControlRect(int id) const {
    CRect rect;
    GetDlgItem(id)->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
  }

 protected:
  BOOL OnInitDialog() override {
    m_calls.push_back("OnInitDialog");
    // The base call runs the first data exchange, so "show data" follows "OnInitDialog".
    CDialog::OnInitDialog();
    if (m_onInit) m_onInit(*this);
    // The 1 ms timer defers m_onShown until the modal loop runs and the dialog is shown; s_shown
    // marks which dialog armed the timer.
    if (m_onShown) {
      s_shown = this;
      SetTimer(1, 1, NULL);
    }
    // TRUE lets the system give focus to the first control.
    return TRUE;
  }
  void DoDataExchange(CDataExchange* pDX) override {
    // The direction separates the opening exchange from the saving one that OK runs.
    m_calls.push_back(pDX->m_bSaveAndValidate ? "save data" : "show data");
  }
  afx_msg LRESULT OnShowWindowMessage(WPARAM wParam, LPARAM) {
    // Only the showing case is recorded; a hide sends wParam 0.
    if (wParam) m_calls.push_back("shown");
    return 0;
  }
  afx_msg LRESULT OnTimerMessage(WPARAM, LPARAM) {
    KillTimer(1);
    // The guard keeps a timer armed by another dialog from calling this dialog's hook, and because
    // s_shown is set only when m_onShown is non-empty, the hook called here always has a target.
    if (s_shown == this) m_onShown(*this);
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  // Shared by all dialogs; the last dialog to arm its timer holds it.
  static inline TestDialog* s_shown = nullptr;
};

// Both entries use ON_MESSAGE, so the handlers receive the raw WPARAM and LPARAM.
BEGIN_MESSAGE_MAP(TestDialog, CDialog)
ON_MESSAGE(WM_SHOWWINDOW, &TestDialog::OnShowWindowMessage)
ON_MESSAGE(WM_TIMER, &TestDialog::OnTimerMessage)
END_MESSAGE_MAP()

// The application's main window owns the dialogs.
class Dialogs : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The fixture does not delete it: a CFrameWnd frees itself once its window is destroyed.
    m_owner = new CFrameWnd;
    ASSERT_TRUE(m_owner->Create(NULL, _T("Owner")));
    m_owner->ShowWindow(SW_SHOW);
    platform::SetMainWindow(m_owner);
    // Lets the owner finish showing and take the foreground before any dialog opens.
    testing_support::RunUntilIdle();
  }
  void TearDown() override {
    EXPECT_TRUE(m_owner->IsWindowEnabled()) << "the owner is enabled again";
    // A dialog left alive would count as a second live window.
    EXPECT_EQ(platform::LiveWindowCount(), 1) << "only the owner is left";
    m_owner->DestroyWindow();
    testing_support::ResetWindowManager();
    FrameworkTest::TearDown();
  }

  CFrameWnd* m_owner = nullptr;
};

TEST_F(Dialogs, TheModalLoopEndsWithTheAnswerAndTheDataIsSavedOnOkOnly) {
  const struct {
    const char* how;
    std::function<void(TestDialog&)> end;
    INT_PTR result;
    std::vector<std::string> calls;
  } cases[] = {
      {"Enter",
       [](TestDialog&) { testing_support::InjectKeyPress(VK_RETURN); },
       IDOK,
       {"OnInitDialog", "show data", "shown", "save data"}},
      {"Escape",
       [](TestDialog&) { testing_support::InjectKeyPress(VK_ESCAPE); },
       IDCANCEL,
       {"OnInitDialog", "show data", "shown"}},
      {"WM_CLOSE",
       [](TestDialog& dlg) { dlg.PostMessage(WM_CLOSE); },
       IDCANCEL,
       {"OnInitDialog", "show data", "shown"}},
      {"EndDialog",
       [](TestDialog& dlg) { dlg.EndDialog(7); },
       7,
       {"OnInitDialog", "show data", "shown"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TestDialog dialog;
    bool ownerEnabled = true;
    HWND foreground = NULL;
    // Runs once the dialog shows: it records the owner's state while the modal loop holds it, then
    // ends the dialog the case's way.
    dialog.m_onShown = [&](TestDialog& dlg) {
      ownerEnabled = m_owner->IsWindowEnabled();
      foreground = ::GetForegroundWindow();
      c.end(dlg);
    };
    // Only Enter ends with IDOK, so only it adds "save data"; Escape and WM_CLOSE cancel, and
    // EndDialog returns its own value, 7, without saving.
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_THAT(dialog.m_calls, ::testing::ElementsAreArray(c.calls));
    EXPECT_FALSE(ownerEnabled) << "the owner is disabled while the dialog shows";
    EXPECT_NE(foreground, m_owner->m_hWnd);
    EXPECT_EQ(dialog.m_hWnd, HWND{NULL}) << "the dialog is destroyed on return";
    EXPECT_EQ(::GetForegroundWindow(), m_owner->m_hWnd) << "the owner takes the foreground back";
  }
}

TEST_F(Dialogs, AnEndInOnInitDialogReturnsWithoutShowingAndAQuitEndsTheLoop) {
  TestDialog early;
  early.m_onInit = [](TestDialog& dlg) { dlg.EndDialog(5); };
  // Ending inside OnInitDialog returns the value before the dialog ever shows, so no "shown" is
  // recorded.
  EXPECT_EQ(early.DoModal(), 5);
  EXPECT_THAT(early.m_calls, ElementsAre("OnInitDialog", "show data"));

  TestDialog quit;
  quit.m_onShown = [](TestDialog&) { PostQuitMessage(3); };
  // A quit message inside the modal loop ends it with -1 rather than with the quit code.
  EXPECT_EQ(quit.DoModal(), -1);
  MSG msg;
  EXPECT_FALSE(GetMessageW(&msg, NULL, 0, 0)) << "the quit is posted again for the application";
  // The reposted WM_QUIT still carries the code given to PostQuitMessage.
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Dialogs, ADialogWithoutItsTemplateOrWithAnUnknownControlIsNotMade) {
  for (UINT id : {4242u, kUnknownControl}) {
    TestDialog dialog(id);
    // Either failure stops creation before OnInitDialog, so nothing is recorded.
    EXPECT_EQ(dialog.DoModal(), -1) << id;
    EXPECT_THAT(dialog.m_calls, ElementsAre()) << id;
  }
}

TEST_F(Dialogs, TheAboutBoxIsLaidOutInDialogUnitsOfItsFont) {
  TestDialog dialog;
  CString title, version, line;
  CRect window, icon, text, second;
  // Reads the live dialog's texts and control places, then closes the dialog.
  dialog.m_onShown = [&](TestDialog& dlg) {
    dlg.GetWindowText(title);
    dlg.GetDlgItem(202)->GetWindowText(version);
    dlg.GetDlgItem(203)->GetWindowText(line);
    dlg.GetWindowRect(&window);
    icon = dlg.ControlRect(201);
    text = dlg.ControlRect(202);
    second = dlg.ControlRect(203);
    dlg.EndDialog(IDOK);
  };
  dialog.DoModal();
  EXPECT_EQ(title, _T("About Vandrel"));
  EXPECT_EQ(version, _T("Vandrel Version 1.0"));
  EXPECT_EQ(line, _T("Ett steg i taget"));

  // The vertical unit is an eighth of the dialog font's line height (8 points, at 192 pixels
  // per inch on this 480 x 640 screen); the edge and the caption strip come on top.
  testing_support::Canvas canvas(1, 1);
  // A negative height asks for the character height in pixels: -8 * 192 / 72 is -21 after integer
  // division.
  const HFONT font = CreateFontW(-8 * 192 / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                 0, 0, u"MS Shell Dlg");
  const HGDIOBJ previous = SelectObject(canvas.Dc(), font);
  RECT measured{0, 0, 0, 0};
  // DT_CALCRECT only measures, so measured.bottom is the single-line height of the font.
  DrawTextW(canvas.Dc(), u"Ag", 2, &measured, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(canvas.Dc(), previous);
  DeleteObject(font);
  const int lineHeight = measured.bottom;
  // Converts vertical dialog units to pixels, rounded to the nearest pixel: with a line height of
  // 24, 12 units become (288 + 4) / 8 = 36 pixels.
  const auto down = [&](int units) { return (units * lineHeight + 4) / 8; };
  const int top = 1 + 24;
  EXPECT_EQ(icon.top, top + down(12));
  EXPECT_EQ(text.top, top + down(36));
  EXPECT_EQ(second.top, top + down(48));
  EXPECT_EQ(text.Height(), down(44) - down(36));
  EXPECT_EQ(window.Height(), 2 + 24 + down(129));
  // Across, every control starts 12 units in, and the dialog is 156 units wide.
  EXPECT_EQ(icon.left, text.left);
  EXPECT_EQ(second.left, text.left);
  // The horizontal unit is taken from the icon's 12-unit inset with the 1-pixel offset removed,
  // and the width checks allow for rounding.
  const double unit = (icon.left - 1) / 12.0;
  EXPECT_GT(unit, 1.0);
  EXPECT_NEAR(window.Width() - 2, 156 * unit, 12.0);
  EXPECT_NEAR(text.Width(), 70 * unit, 6.0);

  TestDialog big(kBigFont);
  CRect bigWindow, bigText;
  big.m_onShown = [&](TestDialog& dlg) {
    dlg.GetWindowRect(&bigWindow);
    bigText = dlg.ControlRect(202);
    dlg.EndDialog(IDOK);
  };
  big.DoModal();
  // The 2 edge pixels are subtracted, so only the part that scales with the font is compared.
  EXPECT_NEAR(double(bigWindow.Width() - 2) / (window.Width() - 2), 2.0, 0.3)
      << "a font twice the size makes the dialog twice as large";
  EXPECT_NEAR(double(bigText.top - top) / (text.top - top), 2.0, 0.3);
}

TEST_F(Dialogs, TheAboutBoxShowsItsCaptionAndTheApplicationsIcon) {
  TestDialog dialog;
  COLORREF caption = 0, iconFace = 0, iconCorner = 0;
  dialog.m_onShown = [&](TestDialog& dlg) {
    // Lets the dialog finish painting, so the device holds its pixels before they are read.
    testing_support::RunUntilIdle();
    CRect icon;
    dlg.GetDlgItem(201)->GetWindowRect(&icon);
    CRect window;
    dlg.GetWindowRect(&window);
    const std::vector<uint32_t> screen = platform::GetDevice().ShownPixels();
    const int width = platform::GetDevice().Width();
    const auto at = [&](int x, int y) {
      const uint32_t p = screen[size_t(y) * width + x];
      // Each shown pixel packs red, green and blue into its low 24 bits, with red highest.
      return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
    };
    // Samples a point inside the caption strip near the right edge, one inside the icon, and the
    // icon's top-left corner.
    caption = at(window.right - 4, window.top + 12);
    iconFace = at(icon.left + 24, icon.top + 8);
    iconCorner = at(icon.left, icon.top);
    dlg.EndDialog(IDOK);
  };
  dialog.DoModal();
  EXPECT_EQ(caption, RGB(0x10, 0x3C, 0x8C)) << "the caption strip";
  EXPECT_EQ(iconFace, RGB(0x2E, 0x9B, 0x3A)) << "the icon's green tile";
  EXPECT_EQ(iconCorner, RGB(0xFF, 0xFF, 0xFF)) << "the icon's transparent corner";
}

TEST_F(Dialogs, TheResolutionAwareLayoutMovesTheControlsToTheOtherTemplatesPlaces) {
  // The wide template's own layout gives the places the relayout must reach.
  TestDialog wide(kAboutWide);
  CRect wideText;
  wide.m_onShown = [&](TestDialog& dlg) {
    wideText = dlg.ControlRect(202);
    dlg.EndDialog(IDOK);
  };
  wide.DoModal();

  TestDialog dialog;
  CRect before, after;
  BOOL relaid = FALSE, missing = TRUE, foreign = TRUE;
  dialog.m_onShown = [&](TestDialog& dlg) {
    before = dlg.ControlRect(202);
    relaid = DRA::RelayoutDialog(AfxGetResourceHandle(), dlg.m_hWnd, MAKEINTRESOURCE(kAboutWide));
    after = dlg.ControlRect(202);
    missing = DRA::RelayoutDialog(AfxGetResourceHandle(), dlg.m_hWnd, MAKEINTRESOURCE(4242));
    foreign =
        DRA::RelayoutDialog(AfxGetResourceHandle(), dlg.m_hWnd, MAKEINTRESOURCE(kUnknownControl));
    dlg.EndDialog(IDOK);
  };
  dialog.DoModal();
  EXPECT_TRUE(relaid);
  // The places differ beforehand, so an equal place afterward shows that the relayout moved the
  // control.
  EXPECT_NE(before, wideText);
  EXPECT_EQ(after, wideText);
  EXPECT_FALSE(missing) << "no such template";
  EXPECT_FALSE(foreign) << "the template's controls are not in the dialog";
}

TEST_F(Dialogs, TheDisplayModeFollowsTheScreensShape) {
  const struct {
    int width, height;
    DRA::DisplayMode mode;
  } cases[] = {{480, 640, DRA::Portrait}, {640, 480, DRA::Landscape}, {480, 480, DRA::Square}};
  const platform::DeviceSettings original = platform::GetDeviceSettings();
  for (const auto& c : cases) {
    platform::DeviceSettings settings = original;
    settings.width = c.width;
    settings.height = c.height;
    platform::SetDeviceSettings(settings);
    EXPECT_EQ(DRA::GetDisplayMode(), c.mode) << c.width << "x" << c.height;
  }
  // Restores the original settings so later tests see the original screen.
  platform::SetDeviceSettings(original);
}

}  // namespace
}  // namespace framework_tests
