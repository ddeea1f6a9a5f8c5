#pragma once
// CVandrelView: the program's view, over the whole client area of the main frame. When it is
// first updated it builds the kiosk controller, the screen surface, the setup-file reader and
// the start menu; it hands taps, paints and the program's private messages to the start menu
// or to the running check list, switches between the two, and deletes everything it made when
// its window is destroyed. It draws nothing itself.
#include <afxwin.h>

#include "KwCheckListModule.h"
#include "KwDeWindows.h"
#include "KwDirectDrawGraphics.h"
#include "KwSetupFileParser.h"
#include "KwUserChoiceLayer.h"

class CVandrelDoc;

class CVandrelView : public CView {
 protected:
  // Made by the framework from the class's record; builds nothing (OnInitialUpdate does).
  CVandrelView();
  DECLARE_DYNCREATE(CVandrelView)

 public:
  // The view's document; in debug builds asserts that it is a CVandrelDoc.
  CVandrelDoc* GetDocument() const;

  // Deletes none of the objects below: OnDestroy has done that.
  ~CVandrelView() override;
  void AssertValid() const override;
  // The base's answer; the creation parameters are left as they are.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Builds the program, once, after the document, the frame and the view exist.
  void OnInitialUpdate() override;
  // Nothing: OnPaint hands the paint to the start menu or the check list.
  void OnDraw(CDC* pDC) override;

  // Owned, from OnInitialUpdate to OnDestroy: the kiosk controller.
  CKwDeWindows* m_pDeWindows;
  // The executable's folder, ending in a backslash.
  CString m_strAppFolder;
  // Owned: the screen surface of the view's client size.
  CKwScreenSurface* m_pScreenSurface;
  // Owned: the running check list, or NULL.
  CKwCheckListModule* m_pCheckList;
  // Owned: the start menu, or NULL. At most one of it and the check list exists.
  CKwUserChoiceLayer* m_pUserChoiceLayer;
  // Owned: setup.txt of the application folder, read once.
  CKwSetupFileParser* m_pSetupFileParser;

  // Leaves the running check list for a new start menu, repainted with its background erased;
  // without a check list, only traces. Also called by OnLButtonDown. Always 0.
  afx_msg LRESULT OnMessageHalfQuit(WPARAM wParam, LPARAM lParam);

 protected:
  // Tears the program down: COM, then the start menu and the check list, then the screen
  // surface, the kiosk controller and the setup-file reader.
  afx_msg void OnDestroy();
  // A tap: to the check list while one runs, else to the start menu, whose user buttons open
  // their user's check list.
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  // Through a paint device context: the start menu or the check list draws the whole screen.
  afx_msg void OnPaint();
  // A key from the keyboard hook (wParam the virtual key, lParam 1 down, 0 up): to the check
  // list while one runs. Always 0.
  afx_msg LRESULT OnMessageHookKey(WPARAM wParam, LPARAM lParam);
  // A step changed: repaint without erasing, so that the change does not flash. Always 0.
  afx_msg LRESULT OnMessageRedraw(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // A new start menu over the screen surface and the setup-file reader.
  void NewStartMenu();
};
