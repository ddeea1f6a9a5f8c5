// Brushing teeth: the thing to use at the top, where it goes at the bottom.
#include "Parts.h"
#include "Scenes.h"

#include <utility>

namespace demo {

namespace {

constexpr Rgb kTubeBand = Hex(0x1E88E5);
constexpr Rgb kCap = Hex(0xE53935);
constexpr Rgb kGlass = Hex(0xE1F5FE);
constexpr Rgb kFoam = Hex(0xE3F2FD);
constexpr Rgb kDrain = Hex(0x546E7A);

// A toothpaste tube lying along the place's x axis, the crimped end at the origin and the
// cap at 300.
void PasteTube(cairo_t* cr, const Place& place) {
  PlaceGuard guard(cr, place);
  auto body = [](cairo_t* c) {
    Polygon(c, {{0, -44}, {215, -56}, {255, -24}, {255, 24}, {215, 56}, {0, 44}});
  };
  Fill(cr, body, palette::kWhite);
  Fill(cr, [](cairo_t* c) { Polygon(c, {{80, -50}, {160, -54}, {160, 54}, {80, 50}}); }, kTubeBand);
  Stroke(cr, body, palette::kOutline, kOutlineWidth);
  for (double x : {10.0, 22.0}) {
    Stroke(cr, [=](cairo_t* c) { Line(c, {{x, -36}, {x, 36}}); }, palette::kOutline, 4);
  }
  FillOutlined(cr, [](cairo_t* c) { RoundedRect(c, 255, -28, 46, 56, 8); }, kCap);
}

}  // namespace

void DrawPasteOnBrush(cairo_t* cr) {
  Background(cr, palette::kBackground);
  PasteTube(cr, {.x = 150, .y = 88, .angle = 0.33});
  Toothbrush(cr, {.x = 90, .y = 500}, true);
}

void DrawBrushTeeth(cairo_t* cr) {
  Background(cr, palette::kBackground);
  Smile(cr, 320, 122, 430, 190);
  Toothbrush(cr, {.x = 120, .y = 480}, true);
  // Back and forth.
  Stroke(cr, [](cairo_t* c) { Line(c, {{330, 535}, {560, 535}}); }, palette::kOutline, 12);
  for (const auto& [tip, back] : {std::pair{330.0, 1.0}, std::pair{560.0, -1.0}}) {
    Stroke(
        cr,
        [=](cairo_t* c) {
          Line(c, {{tip + back * 26, 515}, {tip, 535}, {tip + back * 26, 555}});
        },
        palette::kOutline, 12);
  }
}

void DrawSpitOut(cairo_t* cr) {
  Background(cr, palette::kBackground);
  PursedLips(cr, 320, 100, 85);
  Drop(cr, 320, 215, 13, kFoam, palette::kBubble);
  // The washbasin below.
  FillOutlined(cr, [](cairo_t* c) {
    cairo_move_to(c, 140, 400);
    cairo_curve_to(c, 150, 560, 490, 560, 500, 400);
    cairo_close_path(c);
  }, palette::kWhite);
  FillOutlined(cr, [](cairo_t* c) { RoundedRect(c, 110, 380, 420, 34, 16); }, palette::kWhite);
  FillOutlined(cr, [](cairo_t* c) { Ellipse(c, 320, 480, 24, 10); }, kDrain, 5);
  Drop(cr, 290, 455, 10, kFoam, palette::kBubble);
  Drop(cr, 352, 448, 9, kFoam, palette::kBubble);
}

void DrawRinseMouth(cairo_t* cr) {
  Background(cr, palette::kBackground);
  // A glass of water.
  auto glass = [](cairo_t* c) { Polygon(c, {{250, 28}, {390, 28}, {372, 226}, {268, 226}}); };
  Fill(cr, glass, kGlass);
  Fill(
      cr,
      [](cairo_t* c) {
        Polygon(c, {{258, 95}, {382, 95}, {372, 226}, {268, 226}});
      },
      palette::kWater);
  Stroke(cr, [](cairo_t* c) { Line(c, {{282, 110}, {290, 205}}); }, palette::kWaterLight, 10);
  Stroke(cr, glass, palette::kOutline, kOutlineWidth);
  Smile(cr, 320, 455, 400, 180);
}

}  // namespace demo
