#include "device/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

Letterbox::Letterbox(int screenWidth, int screenHeight, int outputWidth, int outputHeight)
    : m_screenWidth(std::max(1, screenWidth)), m_screenHeight(std::max(1, screenHeight)) {
  const int outWidth = std::max(1, outputWidth), outHeight = std::max(1, outputHeight);
  const double scale = std::min(static_cast<double>(outWidth) / m_screenWidth,
                                static_cast<double>(outHeight) / m_screenHeight);
  const int width = std::clamp(static_cast<int>(std::lround(m_screenWidth * scale)), 1, outWidth);
  const int height =
      std::clamp(static_cast<int>(std::lround(m_screenHeight * scale)), 1, outHeight);
  const int left = (outWidth - width) / 2, top = (outHeight - height) / 2;
  m_picture = RECT{left, top, left + width, top + height};
}

std::optional<POINT> Letterbox::ToScreen(double x, double y, bool clamp) const {
  const double width = m_picture.right - m_picture.left;
  const double height = m_picture.bottom - m_picture.top;
  const double screenX = std::floor((x - m_picture.left) * m_screenWidth / width);
  const double screenY = std::floor((y - m_picture.top) * m_screenHeight / height);
  const bool inside =
      screenX >= 0 && screenX < m_screenWidth && screenY >= 0 && screenY < m_screenHeight;
  if (!inside && !clamp) return std::nullopt;
  return POINT{static_cast<LONG>(std::clamp<double>(screenX, 0, m_screenWidth - 1)),
               static_cast<LONG>(std::clamp<double>(screenY, 0, m_screenHeight - 1))};
}

}  // namespace platform
