#pragma once
// Dialogs on a dialog template of the application's resources.
#include "afxwin.h"

// The direction of a dialog's data exchange: into the dialog's members (save and validate)
// or out to its controls.
class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
};

// A modal dialog: DoModal makes the window and its controls from the template, laid out in
// dialog units of the template's font, with the owner disabled meanwhile, and runs the
// dialog's own message loop until EndDialog. Enter gives OnOK, Escape and WM_CLOSE OnCancel.
class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  // The owner is pParentWnd's top-level window, else the application's main window.
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
  ~CDialog() override;

  // EndDialog's result; -1 when the template cannot be found or the dialog cannot be made,
  // or when WM_QUIT ended the loop (the quit is posted again for the application's loop).
  virtual INT_PTR DoModal();
  // Ends the modal loop with the result; the dialog is destroyed once the loop has ended.
  void EndDialog(int nResult);
  // The dialog and its controls exist: DoDataExchange to the controls; TRUE.
  virtual BOOL OnInitDialog();
  // DoDataExchange in the direction given; TRUE.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

 protected:
  // The dialog's members and its controls; the base has none.
  virtual void DoDataExchange(CDataExchange* pDX);
  // The data is saved (UpdateData), then EndDialog(IDOK).
  virtual void OnOK();
  // EndDialog(IDCANCEL).
  virtual void OnCancel();
  // What the dialog manager does with the messages the map leaves: paints the dialog's face
  // and caption, and turns Enter, Escape and WM_CLOSE into IDOK and IDCANCEL.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  LPCTSTR m_lpszTemplateName;
  CWnd* m_pParentWnd;
  int m_nModalResult = -1;
  bool m_bEnded = false;
  bool m_bCaption = false;
};

// The framework's switch for resolution-aware dialog layout: off until a program turns it on.
// Dialogs that keep a template per screen orientation lay themselves out anew (through
// DRA::RelayoutDialog) only while it is on. Any thread.
void AfxEnableDRA(BOOL bEnable);
BOOL AfxIsDRAEnabled();
