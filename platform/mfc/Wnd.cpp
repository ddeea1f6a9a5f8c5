#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "afxwin.h"
#include "mfc/MainWindow.h"

namespace {

const char16_t kFrameworkClass[] = u"AfxWnd";

// Handles of the framework's own window objects, for every thread.
struct PermanentMap {
  std::mutex mutex;
  std::unordered_map<HWND, CWnd*> windows;
};

PermanentMap& Permanent() {
  static auto* const s_map = new PermanentMap;
  return *s_map;
}

// Objects over windows made elsewhere, per thread; an entry goes when its window has gone.
struct TemporaryMap {
  std::unordered_map<HWND, std::unique_ptr<CWnd>> windows;
  ~TemporaryMap() {
    for (auto& [handle, pWnd] : windows) pWnd->m_hWnd = NULL;
  }
};
thread_local TemporaryMap t_temporary;

// The object whose window is being made on this thread: its first message attaches it.
thread_local CWnd* t_pWndInit = nullptr;

// The message each thread's window procedure is handling, for Default.
struct CurrentMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
thread_local CurrentMessage t_current;

void SendToDescendants(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, bool deep) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    ::SendMessageW(child, message, wParam, lParam);
    if (deep) SendToDescendants(child, message, wParam, lParam, deep);
  }
}

void RegisterFrameworkClass() {
  static std::once_flag s_registered;
  std::call_once(s_registered, [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = AfxWndProc;
    windowClass.lpszClassName = kFrameworkClass;
    RegisterClassW(&windowClass);
  });
}

}  // namespace

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (!pWnd && t_pWndInit) {
    pWnd = t_pWndInit;
    t_pWndInit = nullptr;
    pWnd->Attach(hWnd);
  }
  if (!pWnd) return ::DefWindowProcW(hWnd, message, wParam, lParam);
  return pWnd->WindowProc(message, wParam, lParam);
}

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd::CWnd() : m_hWnd(NULL) {}

CWnd::~CWnd() {
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this && !::DestroyWindow(m_hWnd)) Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  PermanentMap& map = Permanent();
  std::lock_guard<std::mutex> lock(map.mutex);
  const auto found = map.windows.find(hWnd);
  return found == map.windows.end() ? NULL : found->second;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return NULL;
  if (CWnd* pWnd = FromHandlePermanent(hWnd)) return pWnd;
  std::erase_if(t_temporary.windows, [](auto& entry) {
    if (::IsWindow(entry.first)) return false;
    entry.second->m_hWnd = NULL;
    return true;
  });
  std::unique_ptr<CWnd>& pWnd = t_temporary.windows[hWnd];
  if (!pWnd) {
    pWnd = std::make_unique<CWnd>();
    pWnd->m_hWnd = hWnd;
  }
  return pWnd.get();
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew || m_hWnd) return FALSE;
  PermanentMap& map = Permanent();
  std::lock_guard<std::mutex> lock(map.mutex);
  if (!map.windows.emplace(hWndNew, this).second) return FALSE;
  m_hWnd = hWndNew;
  return TRUE;
}

HWND CWnd::Detach() {
  const HWND hWnd = m_hWnd;
  if (hWnd) {
    PermanentMap& map = Permanent();
    std::lock_guard<std::mutex> lock(map.mutex);
    const auto found = map.windows.find(hWnd);
    if (found != map.windows.end() && found->second == this) map.windows.erase(found);
  }
  m_hWnd = NULL;
  return hWnd;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top,
                  pParentWnd ? pParentWnd->m_hWnd : NULL,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

// A window of another class than the framework's gets no messages here; the object is
// attached to it all the same.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
  CREATESTRUCT cs{};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  if (!cs.lpszClass) {
    RegisterFrameworkClass();
    cs.lpszClass = kFrameworkClass;
  }
  t_pWndInit = this;
  const HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                      static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                      cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  const bool neverAttached = t_pWndInit == this;
  if (neverAttached) t_pWndInit = nullptr;
  if (!hWnd) {
    // A window that got as far as its first message has been destroyed, and its object has
    // had its PostNcDestroy (it may be gone): only an object that never had a window gets it
    // here.
    if (neverAttached && !m_hWnd) PostNcDestroy();
    return FALSE;
  }
  if (!m_hWnd) Attach(hWnd);
  return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CFrameWnd* CWnd::GetParentFrame() const {
  for (CWnd* pWnd = GetParent(); pWnd; pWnd = pWnd->GetParent())
    if (CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(pWnd)) return pFrame;
  return NULL;
}

CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }

CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, NULL, bErase); }

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }

void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }

void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }

void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }

BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

// The title may change meanwhile (another thread sets it): read until it fits with room
// to spare, so that it is never cut.
void CWnd::GetWindowText(CString& rString) const {
  for (int size = ::GetWindowTextLengthW(m_hWnd) + 2;; size *= 2) {
    std::u16string text(static_cast<size_t>(size), u'\0');
    const int length = ::GetWindowTextW(m_hWnd, text.data(), size);
    if (length < size - 1) {
      rString = CString(text.c_str(), length);
      return;
    }
  }
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
  SendToDescendants(m_hWnd, message, wParam, lParam, bDeep != FALSE);
}

// A handler may destroy the window and delete the object: nothing here touches the object
// once OnWndMsg has handled the message.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CurrentMessage outer = t_current;
  t_current = CurrentMessage{message, wParam, lParam};
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  t_current = outer;
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 0;
    return TRUE;
  }
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message);
  if (!entry) return FALSE;
  *pResult = entry->pfn(this, wParam, lParam);
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
  return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), NULL, NULL);
}

LRESULT CWnd::Default() {
  return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam);
}

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }

void CWnd::OnDestroy() { Default(); }

void CWnd::OnPaint() { Default(); }

void CWnd::OnSize(UINT, int, int) { Default(); }

void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }

void CWnd::OnClose() { Default(); }

void CWnd::OnNcDestroy() {
  // The main window's end is the application's end.
  if (AfxGetMainWnd() == this) {
    platform::SetMainWindow(NULL);
    PostQuitMessage(0);
  }
  Default();
  Detach();
  PostNcDestroy();
}

void CWnd::AssertValid() const {
  CCmdTarget::AssertValid();
  ASSERT(m_hWnd == NULL || ::IsWindow(m_hWnd));
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

void CWnd::PostNcDestroy() {}
