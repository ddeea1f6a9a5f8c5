// JPEG files of cairo images, written and read with libjpeg-turbo.
#pragma once

#include "Image.h"

#include <filesystem>

namespace demo {

// Writes the RGB24 image as a baseline JPEG file at quality (0 to 100). Throws
// std::runtime_error when the file cannot be written.
void WriteJpeg(cairo_surface_t* image, const std::filesystem::path& path, int quality);

// Reads a JPEG file into a new RGB24 image. Throws std::runtime_error when the file cannot
// be opened; a file that is no JPEG ends the program through libjpeg's error handler.
Surface ReadJpeg(const std::filesystem::path& path);

}  // namespace demo
