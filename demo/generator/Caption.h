// A caption laid out as the program draws it into a picture's own pixels: the default sans
// serif face, bold, a cell height of 82 pixels a line, the block of lines centred on the
// picture, each line left-aligned in the block.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace demo {

// The program's caption cell height, in the picture's own pixels.
inline constexpr int kCaptionLineHeight = 82;

// A caption's lines and the block they fill on a picture.
struct CaptionBlock {
  std::vector<std::string> lines;  // UTF-8
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Lays out caption (UTF-8, '\n' between lines) on a picture of width x height.
CaptionBlock LayOutCaption(const std::string& caption, int width, int height);

// Draws the block in the program's caption colour, near black, without a background.
void DrawCaption(cairo_t* cr, const CaptionBlock& block);

}  // namespace demo
