#pragma once
// Documents and document templates. A template ties a document class to the frame and view
// classes that show it and to its resources; opening a document makes the document, then its
// frame (whose creation makes the view), then reads or starts the document, then runs the
// frame's initial update.
#include <vector>

#include "afxwin.h"

class CDocTemplate;

// What a frame's creation needs to make its view: the view's class and the document it shows.
struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// The data of the application, shown by its views. Documents are made with new (usually from
// their class's record, by a template); a document deletes itself when it is closed or when
// its last view goes (m_bAutoDelete).
class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  CDocument();
  // Leaves its template; the views still showing it no longer have a document.
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCTSTR lpszTitle);
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(LPCTSTR lpszPathName);

  void AddView(CView* pView);
  void RemoveView(CView* pView);
  // OnUpdate of every view but pSender.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = NULL);

  // A new, empty document: DeleteContents; FALSE to refuse.
  virtual BOOL OnNewDocument();
  // Reads the file through Serialize (an archive to load); FALSE when it cannot be opened.
  virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
  // Destroys every frame that shows the document (and with them the views), then
  // DeleteContents, then (m_bAutoDelete) deletes the document.
  virtual void OnCloseDocument();
  // Empties the document's data; the base has none.
  virtual void DeleteContents();
  // A view came or went: without views, an auto-deleting document closes.
  virtual void OnChangedViewList();

  // Commands go to the document, then to its template.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // Every view of the document shows it.
  void AssertValid() const override;

  BOOL m_bAutoDelete = TRUE;

 protected:
  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  std::vector<CView*> m_viewList;

  friend class CDocTemplate;
  DECLARE_MESSAGE_MAP()
};

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

 public:
  // The fields of the template's string, separated by \n.
  enum DocStringIndex {
    windowTitle,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName
  };

  // Documents still open are left without a template.
  ~CDocTemplate() override;

  // FALSE (and the text empty) when the field is missing or empty.
  virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;
  // A new document of the template's class, added to the template; NULL when it cannot be
  // made.
  virtual CDocument* CreateNewDocument();
  // A new frame of the template's class for the document, made from the template's resources
  // with the template's view; NULL when it cannot be made (the object is then gone).
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
  // The title of a new document: the template's document name, else its new-file name.
  virtual void SetDefaultTitle(CDocument* pDocument);
  virtual void AddDocument(CDocument* pDoc);
  virtual void RemoveDocument(CDocument* pDoc);
  // Opens the file (NULL: a new document) in the template's frame and view; the document, or
  // NULL when anything fails (what was made for it is gone again).
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
  // Closes every document of the template.
  virtual void CloseAllDocuments(BOOL bEndSession) = 0;

 protected:
  // Reads the template's string (resource nIDResource).
  CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
               CRuntimeClass* pViewClass);

  // The frame of the document's first view (NULL: it has none).
  static CFrameWnd* FrameOf(const CDocument* pDoc);

  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;
  CString m_strDocStrings;
};

// A template with one document at a time, in one frame: opening another document reuses them.
class CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)

 public:
  CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                     CRuntimeClass* pViewClass);
  ~CSingleDocTemplate() override;

  void AddDocument(CDocument* pDoc) override;
  void RemoveDocument(CDocument* pDoc) override;
  // The first document is made with its frame, which becomes the application's main window
  // when it has none; a later one reuses the document and the frame and runs the frame's
  // initial update again.
  CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  void CloseAllDocuments(BOOL bEndSession) override;

 protected:
  CDocument* m_pOnlyDoc = nullptr;
};
