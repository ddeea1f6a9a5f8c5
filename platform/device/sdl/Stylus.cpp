#include "device/sdl/Stylus.h"

namespace platform {

std::optional<InputEvent> Stylus::Down(Pointer pointer, int64_t finger, const Letterbox& box,
                                       double x, double y) {
  if (m_down) return std::nullopt;
  const std::optional<POINT> point = box.ToScreen(x, y, false);
  if (!point) return std::nullopt;
  m_down = true;
  m_holder = pointer;
  m_finger = finger;
  return Event(InputEvent::Kind::StylusDown, *point);
}

std::optional<InputEvent> Stylus::Move(Pointer pointer, int64_t finger, const Letterbox& box,
                                       double x, double y) {
  if (!Holds(pointer, finger)) return std::nullopt;
  return Event(InputEvent::Kind::StylusMove, *box.ToScreen(x, y, true));
}

std::optional<InputEvent> Stylus::Up(Pointer pointer, int64_t finger, const Letterbox& box,
                                     double x, double y) {
  if (!Holds(pointer, finger)) return std::nullopt;
  m_down = false;
  return Event(InputEvent::Kind::StylusUp, *box.ToScreen(x, y, true));
}

bool Stylus::Holds(Pointer pointer, int64_t finger) const {
  return m_down && m_holder == pointer && (pointer == Pointer::Mouse || m_finger == finger);
}

InputEvent Stylus::Event(InputEvent::Kind kind, POINT point) {
  InputEvent event;
  event.kind = kind;
  event.x = point.x;
  event.y = point.y;
  return event;
}

}  // namespace platform
