#pragma once
// Windows of the class "Recorder" note every message they get.
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD thread;
};

inline std::mutex g_receivedMutex;
inline std::vector<Received> g_received;

inline LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard<std::mutex> lock(g_receivedMutex);
    g_received.push_back(Received{window, message, wParam, lParam, GetCurrentThreadId()});
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

inline HWND MakeRecorder(const char16_t* title, RECT rect, DWORD style = WS_POPUP | WS_VISIBLE,
                         HWND parent = NULL, int id = 0) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.lpszClassName = u"Recorder";
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, u"Recorder", title, style, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, parent,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), NULL, NULL);
}

// A rectangle argument made in place.
inline const RECT* At(const RECT& rect) { return &rect; }

inline bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

inline void ClearReceived() {
  std::lock_guard<std::mutex> lock(g_receivedMutex);
  g_received.clear();
}

// What the window got of these messages (all messages when none are named), in order.
inline std::vector<Received> ReceivedBy(HWND window, std::vector<UINT> messages = {}) {
  std::lock_guard<std::mutex> lock(g_receivedMutex);
  std::vector<Received> selected;
  for (const Received& received : g_received)
    if (received.window == window &&
        (messages.empty() ||
         std::find(messages.begin(), messages.end(), received.message) != messages.end()))
      selected.push_back(received);
  return selected;
}

inline std::vector<UINT> MessageNumbers(const std::vector<Received>& received) {
  std::vector<UINT> numbers;
  for (const Received& r : received) numbers.push_back(r.message);
  return numbers;
}

}  // namespace testing_support
