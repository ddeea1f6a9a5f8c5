#pragma once
// Message maps and command targets. A class's map lists the messages and commands it handles,
// each with its handler, and chains to its base's map: the framework looks a message up from
// the object's own class down to the root and calls the first handler it finds.
//
//   class CMyView : public CView { ... afx_msg void OnPaint(); DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyView, CView)
//     ON_WM_PAINT()
//     ON_MESSAGE(WM_APP, &CMyView::OnMyMessage)
//     ON_COMMAND(ID_APP_ABOUT, &CMyView::OnAbout)
//   END_MESSAGE_MAP()
#include "afxobject.h"
#include "atltypes.h"
#include "winuser.h"

class CCmdTarget;

#define afx_msg
#define CN_COMMAND 0

// Filled in by a command lookup that only asks whether there is a handler.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
};

// Calls an entry's handler on the target with the message's parameters; the handler's result
// (0 for handlers without one).
typedef LRESULT (*AFX_MSGTHUNK)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam);

// A window message (nID 0) or a command (nMessage WM_COMMAND, ids nID to nLastID, the
// notification code nCode); the map ends with an entry without a handler.
struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nCode;
  UINT nID;
  UINT nLastID;
  AFX_MSGTHUNK pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// An object that takes commands through its map.
class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // Calls this object's handler for the command nID with notification nCode and returns TRUE,
  // or returns FALSE when it has none. With pHandlerInfo, calls nothing: tells whether there
  // is a handler and which object has it. Derived classes pass what they do not handle on to
  // the objects behind them. pExtra is not used.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  // The first entry for the window message along the chain of maps, or NULL.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;
};

#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY s_entries[] = {
#define END_MESSAGE_MAP()                                                            \
  { 0, 0, 0, 0, nullptr }                                                            \
  }                                                                                  \
  ;                                                                                  \
  static const AFX_MSGMAP s_map = {&TheBaseClass::GetThisMessageMap, &s_entries[0]}; \
  return &s_map;                                                                     \
  }

// The handlers' calls, checked against each handler's own signature.
namespace platform::msgmap {

template <class>
struct Owner;
template <class Class, class Function>
struct Owner<Function Class::*> {
  using Type = Class;
};
template <auto Handler>
typename Owner<decltype(Handler)>::Type* Target(CCmdTarget* pTarget) {
  return static_cast<typename Owner<decltype(Handler)>::Type*>(pTarget);
}

// void Handler()
template <auto Handler>
LRESULT Void(CCmdTarget* pTarget, WPARAM, LPARAM) {
  (Target<Handler>(pTarget)->*Handler)();
  return 0;
}
// int OnCreate(LPCREATESTRUCT)
template <auto Handler>
LRESULT Create(CCmdTarget* pTarget, WPARAM, LPARAM lParam) {
  return (Target<Handler>(pTarget)->*Handler)(reinterpret_cast<LPCREATESTRUCT>(lParam));
}
// void OnXButtonDown(UINT flags, CPoint point): the point in client coordinates.
template <auto Handler>
LRESULT Mouse(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) {
  (Target<Handler>(pTarget)->*Handler)(static_cast<UINT>(wParam),
                                       CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
  return 0;
}
// void OnSize(UINT type, int cx, int cy)
template <auto Handler>
LRESULT Size(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) {
  (Target<Handler>(pTarget)->*Handler)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
  return 0;
}
// LRESULT Handler(WPARAM, LPARAM)
template <auto Handler>
LRESULT Message(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) {
  return (Target<Handler>(pTarget)->*Handler)(wParam, lParam);
}

}  // namespace platform::msgmap

#define ON_WM_CREATE() {WM_CREATE, 0, 0, 0, &::platform::msgmap::Create<&ThisClass::OnCreate>},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, &::platform::msgmap::Void<&ThisClass::OnDestroy>},
#define ON_WM_NCDESTROY() \
  {WM_NCDESTROY, 0, 0, 0, &::platform::msgmap::Void<&ThisClass::OnNcDestroy>},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, &::platform::msgmap::Void<&ThisClass::OnClose>},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, &::platform::msgmap::Void<&ThisClass::OnPaint>},
#define ON_WM_SIZE() {WM_SIZE, 0, 0, 0, &::platform::msgmap::Size<&ThisClass::OnSize>},
#define ON_WM_LBUTTONDOWN() \
  {WM_LBUTTONDOWN, 0, 0, 0, &::platform::msgmap::Mouse<&ThisClass::OnLButtonDown>},
// LRESULT memberFxn(WPARAM, LPARAM), given as &Class::Member.
#define ON_MESSAGE(message, memberFxn) \
  {static_cast<UINT>(message), 0, 0, 0, &::platform::msgmap::Message<memberFxn>},
// void memberFxn(), given as &Class::Member.
#define ON_MESSAGE_VOID(message, memberFxn) \
  {static_cast<UINT>(message), 0, 0, 0, &::platform::msgmap::Void<memberFxn>},
// void memberFxn(), given as &Class::Member.
#define ON_COMMAND(id, memberFxn)                                        \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), \
   &::platform::msgmap::Void<memberFxn>},
