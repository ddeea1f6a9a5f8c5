#pragma once
// CMainFrame: the program's top-level window, which the kiosk controller keeps over the whole
// screen and in front. Its only child is the view; it shows no command bar, so the program has
// no menu and no toolbar.
#include <afxwin.h>

class CMainFrame : public CFrameWnd {
 protected:
  // Made by the document template from the class's record.
  CMainFrame();
  DECLARE_DYNCREATE(CMainFrame)

 public:
  ~CMainFrame() override;
  void AssertValid() const override;
  // The base's answer as TRUE or FALSE; the creation parameters are left as they are.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  // The base makes the view; -1 when it fails, else 0. No command bar is made.
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()
};
