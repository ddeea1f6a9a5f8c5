#include "afxwin.h"
#include "mfc/DialogTemplate.h"
#include "user/Controls.h"

namespace {

constexpr COLORREF kEdgeColour = RGB(0x40, 0x40, 0x40);
constexpr COLORREF kFaceColour = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kCaptionColour = RGB(0x10, 0x3C, 0x8C);
constexpr COLORREF kCaptionTextColour = RGB(0xFF, 0xFF, 0xFF);
constexpr int kCaptionMargin = 10;

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The window at the top of the chain of parents and owners.
HWND TopOf(HWND window) {
  while (window) {
    const HWND up = ::GetParent(window);
    if (!up) break;
    window = up;
  }
  return window;
}

bool IsWithin(HWND window, HWND dialog) {
  for (; window; window = ::GetParent(window))
    if (window == dialog) return true;
  return false;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
  const std::optional<platform::DialogTemplate> dialog =
      platform::LoadDialogTemplate(AfxGetResourceHandle(), m_lpszTemplateName);
  if (!dialog) {
    TRACE(_T("The dialog's template is missing or damaged\n"));
    return -1;
  }
  CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  const HWND owner = TopOf(pOwner ? pOwner->m_hWnd : NULL);
  const bool enableOwner = owner && ::IsWindowEnabled(owner);
  if (enableOwner) ::EnableWindow(owner, FALSE);

  m_nModalResult = -1;
  m_bEnded = false;
  m_bCaption = (dialog->style & WS_CAPTION) == WS_CAPTION;
  const SIZE base = platform::DialogBaseUnits(*dialog);
  RECT rect = platform::DialogWindowRect(*dialog, base);
  POINT origin{0, 0};
  if (owner) ::ClientToScreen(owner, &origin);
  OffsetRect(&rect, origin.x, origin.y);
  platform::RegisterStaticControl();
  bool made = CreateEx(dialog->exStyle, NULL, dialog->title.c_str(),
                       (dialog->style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP, rect.left, rect.top,
                       rect.right - rect.left, rect.bottom - rect.top, owner, NULL) != FALSE;
  HWND firstControl = NULL;
  for (const platform::DialogItem& item : dialog->items) {
    if (!made) break;
    const RECT place = platform::DialogItemRect(*dialog, item, base);
    const HWND control = ::CreateWindowExW(
        item.exStyle, item.className.c_str(), item.title.c_str(), item.style | WS_CHILD, place.left,
        place.top, place.right - place.left, place.bottom - place.top, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), AfxGetResourceHandle(), NULL);
    if (!control)
      TRACE(_T("The dialog's control %d (class %s) cannot be made\n"), item.id,
            item.className.c_str());
    made = control != NULL;
    if (!firstControl) firstControl = control;
  }
  if (made) SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(firstControl), 0);

  if (made && m_hWnd && !m_bEnded) {
    ShowWindow(SW_SHOW);
    // The dialog's own loop, which serves every window of the thread meanwhile; Enter and
    // Escape within the dialog are its OK and Cancel.
    MSG msg;
    while (m_hWnd && !m_bEnded) {
      if (!GetMessageW(&msg, NULL, 0, 0)) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        m_nModalResult = -1;
        break;
      }
      if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) &&
          IsWithin(msg.hwnd, m_hWnd)) {
        SendMessage(WM_COMMAND, msg.wParam == VK_RETURN ? IDOK : IDCANCEL, 0);
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // The owner takes the foreground back when the dialog goes.
  if (enableOwner) ::EnableWindow(owner, TRUE);
  if (m_hWnd) DestroyWindow();
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  m_bEnded = true;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange exchange(this, bSaveAndValidate);
  DoDataExchange(&exchange);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    SendMessage(WM_COMMAND, IDCANCEL, 0);
    return 0;
  }
  if (message != WM_PAINT) return CWnd::DefWindowProc(message, wParam, lParam);
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Fill(dc, client, kEdgeColour);
  client.DeflateRect(platform::kDialogEdge, platform::kDialogEdge);
  Fill(dc, client, kFaceColour);
  if (m_bCaption) {
    CRect caption(client.left, client.top, client.right,
                  client.top + platform::kDialogCaptionHeight);
    Fill(dc, caption, kCaptionColour);
    caption.left += kCaptionMargin;
    CString title;
    GetWindowText(title);
    SetTextColor(dc, kCaptionTextColour);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, title, title.GetLength(), &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  return 0;
}
