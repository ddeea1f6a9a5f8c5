#pragma once
// CVandrelApp: the program as a single-document application of the framework: one template
// ties the document, the main frame and the view together, and the framework opens them at
// start-up. CAboutDlg: the About box, wired to the About command, which nothing in the running
// program can give (no menu, every key taken by the keyboard hook).
#include <afxwin.h>

#include "resource.h"

class CVandrelApp : public CWinApp {
 public:
  // Without a name: the framework takes it from the string table ("Vandrel").
  CVandrelApp();
  ~CVandrelApp() override;
  // The shell's initialisation, the template, File New from the command line and the main
  // window shown; FALSE when the template, the document, the frame or the view cannot be made.
  BOOL InitInstance() override;

  // Shows the About box modally.
  afx_msg void OnAppAbout();
  DECLARE_MESSAGE_MAP()
};

class CAboutDlg : public CDialog {
 public:
  // On the portrait template, without a parent window.
  CAboutDlg();
  ~CAboutDlg() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The base's initialisation; TRUE.
  BOOL OnInitDialog() override;
  // With the framework's resolution-aware layout switched on: the controls move to their
  // places in the template of the screen's orientation (portrait, else the wide one).
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

extern CVandrelApp theApp;
