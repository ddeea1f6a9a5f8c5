#pragma once
// Where the screen's picture lies in a window: as large as the window's drawable area allows,
// its aspect kept, centred, with black bars beside or above and below it; and which screen
// pixel a point of the window shows.
#include <optional>

#include "wintypes.h"

namespace platform {

class Letterbox {
 public:
  Letterbox() = default;
  // For a screen of screenWidth x screenHeight pixels drawn into outputWidth x outputHeight.
  Letterbox(int screenWidth, int screenHeight, int outputWidth, int outputHeight);

  // The picture's place in the output, in output pixels.
  const RECT& Picture() const { return m_picture; }
  // The screen pixel shown at output point (x, y), in output pixels (the centre of output pixel
  // (3, 4) is (3.5, 4.5)). Outside the picture: none, or with clamp the nearest pixel of its edge.
  std::optional<POINT> ToScreen(double x, double y, bool clamp) const;

 private:
  int m_screenWidth = 1;
  int m_screenHeight = 1;
  RECT m_picture{0, 0, 1, 1};
};

}  // namespace platform
