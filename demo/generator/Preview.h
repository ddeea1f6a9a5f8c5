// Previews of the demo as the check list shows it, to look at while drawing the pictures.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

namespace demo {

// Writes a PNG of the 480 x 640 screen showing step with its caption in the upper two
// thirds and done with its caption in the lower third, framed and stretched as the check
// list draws them. Captions are UTF-8 with '\n' between lines. Throws std::runtime_error
// when the PNG cannot be written.
void WriteScreenPreview(cairo_surface_t* step, const std::string& stepCaption,
                        cairo_surface_t* done, const std::string& doneCaption,
                        const std::filesystem::path& path);

}  // namespace demo
