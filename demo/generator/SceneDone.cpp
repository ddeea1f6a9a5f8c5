// The done picture: a wide green field with a tick at either end, the caption between.
#include "Parts.h"
#include "Scenes.h"

namespace demo {

void DrawDone(cairo_t* cr) {
  Background(cr, palette::kGreenLight);
  TickBadge(cr, 110, 142, 85, palette::kGreen);
  TickBadge(cr, 530, 142, 85, palette::kGreen);
}

}  // namespace demo
