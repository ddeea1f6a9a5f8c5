// The pictograms' parts that more than one scene draws: hands, water, soap bubbles, the
// tap, the towel, the toothbrush, mouths, the plate, the bread, the tick.
#pragma once

#include "Draw.h"

#include <initializer_list>

namespace demo {

// A hand, palm to the viewer, fingers up, thumb to the left (to the right when mirrored);
// the place is the middle of the wrist, and the forearm runs 140 pixels down from it.
void Hand(cairo_t* cr, const Place& place);

// A wall tap whose pipe comes in from the left edge at the top; its spout opens downwards
// at (spoutX, spoutY).
void Tap(cairo_t* cr, double spoutX, double spoutY);

// Running water from (x, top) down to bottom.
void WaterStream(cairo_t* cr, double x, double top, double bottom, double width);

// A drop of radius r around (x, y), pointed upwards.
void Drop(cairo_t* cr, double x, double y, double r, Rgb fill, Rgb outline);

// A soap bubble of radius r.
void Bubble(cairo_t* cr, double x, double y, double r);

// A round spot: its centre and radius.
struct Spot {
  double x;
  double y;
  double r;
};

// A soap bubble on each spot.
void Bubbles(cairo_t* cr, std::initializer_list<Spot> spots);

// A towel hanging over a rail, centred at x, the rail at railY, the towel's hem at hemY.
void Towel(cairo_t* cr, double x, double railY, double hemY, Rgb colour);

// A toothbrush lying along the place's x axis, the handle at the origin, the bristles up;
// it is 400 pixels long.
void Toothbrush(cairo_t* cr, const Place& place, bool withPaste);

// A wide open smile showing both rows of teeth, w x h around (cx, cy).
void Smile(cairo_t* cr, double cx, double cy, double w, double h);

// Lips pushed forward round a small opening, 2.8 r wide, the corners at (cx ± 1.4 r, cy).
void PursedLips(cairo_t* cr, double cx, double cy, double r);

// A plate seen from above at a slant: an ellipse of radii rx, ry around (cx, cy).
void Plate(cairo_t* cr, double cx, double cy, double rx, double ry);

// A slice of bread seen from above, about 430 x 440 pixels at scale 1, centred on the place.
void BreadSlice(cairo_t* cr, const Place& place);

// The outline of that slice as a path: the whole slice, or only the crumb inside the crust.
void BreadShape(cairo_t* cr, const Place& place, bool crumb);

// A white tick in a filled circle of radius r.
void TickBadge(cairo_t* cr, double cx, double cy, double r, Rgb fill);

}  // namespace demo
