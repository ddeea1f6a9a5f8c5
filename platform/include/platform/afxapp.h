#pragma once
// The application: one object of a class derived from CWinApp (theApp), made while the
// program's static objects are made; the framework's entry (AfxWinMain) initialises it, runs
// its InitInstance and its message loop, and ends with its ExitInstance.
#include <vector>

#include "afxdoc.h"
#include "afxwin.h"

// What the command line asks for: a new document (no arguments), a file to open (the first
// argument that is no flag), or nothing.
class CCommandLineInfo : public CObject {
 public:
  enum { FileNew, FileOpen, FileNothing = -1 } m_nShellCommand = FileNew;

  // Each argument in turn: a flag (after / or -, without it) or a parameter; bLast for the
  // last one. Flags are not used.
  virtual void ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast);

  CString m_strFileName;
};

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // The one application object. Without a name, the entry takes it from string
  // AFX_IDS_APP_TITLE, else from the executable's file name.
  explicit CWinApp(LPCTSTR lpszAppName = NULL);
  // Deletes the document templates.
  ~CWinApp() override;

  // Set by the entry: the application's name, its module, its command line (the arguments
  // after the program's name) and how its main window is first shown.
  LPCTSTR m_pszAppName = nullptr;
  HINSTANCE m_hInstance = NULL;
  LPTSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOW;

  // The application's own start: TRUE to run the message loop.
  BOOL InitInstance() override;

  // Accepted and kept nowhere: the layer has no registry, and profile values are neither read
  // nor written.
  void SetRegistryKey(LPCTSTR lpszRegistryKey);
  // The application owns the template from here on.
  void AddDocTemplate(CDocTemplate* pTemplate);
  // Splits m_lpCmdLine as the handheld splits command lines and hands each argument to
  // rCmdInfo.ParseParam.
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);
  // File New through the application's command map (or OnFileNew), or the file opened; FALSE
  // when that made no main window or opened nothing.
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
  // The file opened in the first template; NULL when it cannot be.
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
  // Closes every document of every template.
  void CloseAllDocuments(BOOL bEndSession);

  // A new document from the first template.
  afx_msg void OnFileNew();
  // The layer has no file dialog: the prompt for a file is cancelled at once, as a person
  // would cancel it, and nothing opens.
  afx_msg void OnFileOpen();

  DECLARE_MESSAGE_MAP()

 private:
  friend int AfxWinMain(HINSTANCE, HINSTANCE, LPTSTR, int);
  CString m_strAppName;
  CString m_strCmdLine;
  std::vector<CDocTemplate*> m_templates;
};

// The application object (NULL before it is made and after it is gone).
CWinApp* AfxGetApp();
// The module whose resources the framework reads: the executable.
HINSTANCE AfxGetResourceHandle();

// The framework's entry: initialises the application (its module, command line and name),
// makes sure it runs once only (a second start of the same application, by the same user
// from the same folder, brings the first one's main window to the front and returns 0 at
// once), runs InitInstance (FALSE: ExitInstance, and 1 is returned) and the message loop,
// and returns ExitInstance's result (0 after the main window's normal end).
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
