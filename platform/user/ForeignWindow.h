#pragma once
// Another program's top-level window: made and served by a thread of its own, so that the
// program meets it as it meets the handheld's other applications. Tests make them, and so does
// the input script's "window" command.
#include <memory>
#include <mutex>
#include <string>

#include "core/Clock.h"
#include "core/RegisteredThread.h"
#include "winuser.h"

namespace platform {

// Made visible, so that it comes to the front; it draws nothing. The window closes when the
// object goes.
class ForeignWindow {
 public:
  explicit ForeignWindow(const std::u16string& title);
  ForeignWindow(const std::u16string& title, const RECT& rect);
  ~ForeignWindow();
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  HWND Handle() const { return m_window; }

 private:
  std::mutex m_mutex;
  WaitQueue m_made;
  HWND m_window = NULL;
  bool m_ready = false;
  std::unique_ptr<RegisteredThread> m_thread;
};
}  // namespace platform
