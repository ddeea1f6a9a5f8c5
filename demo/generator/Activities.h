// The demo's users and their activities: for each step its picture and its caption.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace demo {

// Step pictures have the shape of the step area of the 480 x 640 screen (480 x 426), and
// the done picture that of its done area (480 x 213), so that neither is distorted there.
inline constexpr int kStepWidth = 640;
inline constexpr int kStepHeight = 568;
inline constexpr int kDoneWidth = 640;
inline constexpr int kDoneHeight = 284;

// Paints one whole picture.
using SceneFn = void (*)(cairo_t*);

// One picture with its caption; the caption is UTF-8 with '\n' between its lines.
struct Picture {
  std::string caption;
  SceneFn draw;
};

// One user: the name (one word, UTF-8), the steps in order, and the done picture.
struct Activity {
  std::string user;
  std::vector<Picture> steps;
  Picture done;
};

// The demo's activities, in the order of the setup file.
const std::vector<Activity>& Activities();

}  // namespace demo
