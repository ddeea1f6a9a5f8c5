#pragma once
// The window's pointers as the handheld's one stylus: the left mouse button, or the first
// finger that touches while nothing else holds the stylus. Further fingers, and a press outside
// the picture, are left out; a pointer that holds the stylus is followed to the picture's edge
// when it leaves it, so that every stylus-down gets its stylus-up. (The mouse events SDL makes
// from touches are left out before they come here, so that a touch counts once.)
#include <cstdint>
#include <optional>

#include "device/Device.h"
#include "device/sdl/Letterbox.h"

namespace platform {

class Stylus {
 public:
  enum class Pointer { Mouse, Finger };

  // Each gives the stylus event the pointer's event makes, if any. finger tells the fingers
  // apart; (x, y) is the point in output pixels.
  std::optional<InputEvent> Down(Pointer pointer, int64_t finger, const Letterbox& box, double x,
                                 double y);
  std::optional<InputEvent> Move(Pointer pointer, int64_t finger, const Letterbox& box, double x,
                                 double y);
  std::optional<InputEvent> Up(Pointer pointer, int64_t finger, const Letterbox& box, double x,
                               double y);

 private:
  bool Holds(Pointer pointer, int64_t finger) const;
  static InputEvent Event(InputEvent::Kind kind, POINT point);

  bool m_down = false;
  Pointer m_holder = Pointer::Mouse;
  int64_t m_finger = 0;
};

}  // namespace platform
