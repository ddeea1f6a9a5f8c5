// Making a sandwich: seen from above on the table, the plate first, then the slice of
// bread on it, and what goes on the bread.
#include "Parts.h"
#include "Scenes.h"

namespace demo {

namespace {

constexpr Rgb kTable = Hex(0xF1DDB3);
constexpr Rgb kButter = Hex(0xFFF176);
constexpr Rgb kCheese = Hex(0xFFCA28);
constexpr Rgb kCheeseHole = Hex(0xF9A825);
constexpr Rgb kBlade = Hex(0xCFD8DC);
constexpr Rgb kKnifeHandle = Hex(0x6D4C41);
constexpr Rgb kCucumber = Hex(0x43A047);
constexpr Rgb kCucumberInside = Hex(0xDCEDC8);

constexpr double kPlateX = 320;
constexpr double kPlateY = 290;
// The slice being made fills the plate; the finished one lies a little smaller on it, so
// that the bite out of it shows the plate.
constexpr Place kBread{.x = 320, .y = 290, .scale = 1.05};
constexpr Place kFinishedBread{.x = 320, .y = 292, .scale = 0.96};

enum class Topping { kNone, kButter, kButterAndCheese };

void TableWithPlate(cairo_t* cr) {
  Background(cr, kTable);
  Plate(cr, kPlateX, kPlateY, 300, 240);
}

// A slice of cheese lying on the bread, its holes clear of the caption.
void Cheese(cairo_t* cr, const Place& bread) {
  PlaceGuard onBread(cr, bread);
  PlaceGuard guard(cr, {.y = 10, .angle = 0.12});
  FillOutlined(cr, [](cairo_t* c) { RoundedRect(c, -172, -165, 344, 320, 14); }, kCheese);
  const struct {
    double x, y, rx, ry;
  } kHoles[] = {{-85, -122, 24, 17}, {45, -130, 16, 12}, {105, -118, 12, 9},
                {-95, 108, 16, 12}, {70, 112, 26, 18}, {-10, 128, 11, 8}};
  for (const auto& hole : kHoles) {
    FillOutlined(cr, [&](cairo_t* c) { Ellipse(c, hole.x, hole.y, hole.rx, hole.ry); },
                 kCheeseHole, 4);
  }
}

// The slice of bread on the plate with what lies on it so far.
void Sandwich(cairo_t* cr, const Place& bread, Topping topping) {
  TableWithPlate(cr);
  BreadSlice(cr, bread);
  if (topping == Topping::kNone) return;
  Fill(cr, [&](cairo_t* c) { BreadShape(c, bread, true); }, kButter);
  if (topping == Topping::kButterAndCheese) Cheese(cr, bread);
}

void CucumberSlice(cairo_t* cr, double x, double y) {
  FillOutlined(cr, [=](cairo_t* c) { Ellipse(c, x, y, 34, 30); }, kCucumber);
  Fill(cr, [=](cairo_t* c) { Ellipse(c, x, y, 25, 21); }, kCucumberInside);
  for (double dx : {-9.0, 0.0, 9.0}) {
    Fill(cr, [=](cairo_t* c) { Ellipse(c, x + dx, y + (dx == 0 ? -6 : 5), 3.5, 5); }, kCucumber);
  }
}

// The butter knife resting on the top of the slice, butter on its tip.
void ButterKnife(cairo_t* cr) {
  PlaceGuard guard(cr, {.x = 392, .y = 178, .angle = -0.58});
  FillOutlined(cr, [](cairo_t* c) {
    cairo_move_to(c, 0, 0);
    cairo_curve_to(c, 0, -22, 20, -24, 40, -24);
    cairo_line_to(c, 150, -24);
    cairo_line_to(c, 150, 14);
    cairo_curve_to(c, 80, 18, 20, 20, 0, 0);
    cairo_close_path(c);
  }, kBlade);
  FillOutlined(cr, [](cairo_t* c) { Ellipse(c, 30, -6, 28, 15); }, kButter, 5);
  FillOutlined(cr, [](cairo_t* c) { RoundedRect(c, 146, -26, 130, 42, 16); }, kKnifeHandle);
}

// A bite out of the slice's top right corner, through to the plate: inside it the plate
// is drawn again, and only the bite's outer edge is outlined (as for a silhouette: the
// outline first, then the fill over it).
void Bite(cairo_t* cr, const Place& bread) {
  constexpr Spot kBite[] = {{462, 94, 46}, {506, 134, 46}, {524, 192, 40}};
  cairo_save(cr);
  cairo_new_path(cr);
  BreadShape(cr, bread, false);
  cairo_clip(cr);
  for (const auto& part : kBite) {
    Stroke(cr, [&](cairo_t* c) { Ellipse(c, part.x, part.y, part.r, part.r); }, palette::kOutline,
           2 * kOutlineWidth);
  }
  cairo_new_path(cr);
  for (const auto& part : kBite) Ellipse(cr, part.x, part.y, part.r, part.r);
  cairo_clip(cr);
  TableWithPlate(cr);
  cairo_restore(cr);
}

}  // namespace

void DrawTakePlate(cairo_t* cr) { TableWithPlate(cr); }

void DrawTakeBread(cairo_t* cr) { Sandwich(cr, kBread, Topping::kNone); }

void DrawSpreadButter(cairo_t* cr) {
  Sandwich(cr, kBread, Topping::kButter);
  ButterKnife(cr);
}

void DrawAddCheese(cairo_t* cr) { Sandwich(cr, kBread, Topping::kButterAndCheese); }

void DrawEnjoyMeal(cairo_t* cr) {
  Sandwich(cr, kFinishedBread, Topping::kButterAndCheese);
  CucumberSlice(cr, 235, 160);
  CucumberSlice(cr, 320, 140);
  CucumberSlice(cr, 400, 168);
  CucumberSlice(cr, 262, 420);
  CucumberSlice(cr, 378, 425);
  Bite(cr, kFinishedBread);
}

}  // namespace demo
