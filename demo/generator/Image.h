// Owning handles for cairo's image surfaces and contexts.
#pragma once

#include <cairo.h>

#include <memory>

namespace demo {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// An owned image surface.
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
// An owned drawing context.
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A new opaque-format image of width x height, cleared to black.
inline Surface NewImage(int width, int height) {
  return Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
}

// A drawing context on surface.
inline Context NewContext(cairo_surface_t* surface) { return Context(cairo_create(surface)); }

}  // namespace demo
