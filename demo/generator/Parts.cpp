#include "Parts.h"

#include <cmath>
#include <numbers>

namespace demo {

namespace {

constexpr double kPi = std::numbers::pi;

constexpr Rgb kMetalDark = Hex(0x90A4AE);
constexpr Rgb kWaterOutline = Hex(0x0288D1);
constexpr Rgb kBrushBlue = Hex(0x1E88E5);
constexpr Rgb kBristle = Hex(0x90CAF9);
constexpr Rgb kPasteStripe = Hex(0x29B6F6);
constexpr Rgb kLips = Hex(0xE25563);
constexpr Rgb kMouthInside = Hex(0x5B1A24);
constexpr Rgb kToothLine = Hex(0xB0BEC5);
constexpr Rgb kPlateRim = Hex(0x1E88E5);
constexpr Rgb kPlateWell = Hex(0xCFD8DC);
constexpr Rgb kCrust = Hex(0xC07A3A);
constexpr Rgb kCrumb = Hex(0xFBE3B0);

// Finger centre lines: x of the finger, y of its tip (the base lies inside the palm).
constexpr struct {
  double x;
  double tip;
} kFingers[] = {{-45, -238}, {-15, -255}, {15, -245}, {45, -212}};
constexpr double kFingerWidth = 28;
constexpr double kFingerBase = -130;

Rgb Darker(Rgb colour) { return {colour.r * 0.78, colour.g * 0.78, colour.b * 0.78}; }

void Circle(cairo_t* cr, double cx, double cy, double r) { Ellipse(cr, cx, cy, r, r); }

}  // namespace

void Hand(cairo_t* cr, const Place& place) {
  PlaceGuard guard(cr, place);
  auto finger = [](int i) {
    return [i](cairo_t* c) {
      Capsule(c, kFingers[i].x, kFingerBase, kFingers[i].x, kFingers[i].tip, kFingerWidth);
    };
  };
  Silhouette(cr,
             {[](cairo_t* c) { RoundedRect(c, -44, -30, 88, 170, 20); },
              [](cairo_t* c) { RoundedRect(c, -60, -160, 120, 165, 44); }, finger(0), finger(1),
              finger(2), finger(3), [](cairo_t* c) { Capsule(c, -38, -45, -100, -128, 34); }},
             palette::kSkin);
}

void Tap(cairo_t* cr, double spoutX, double spoutY) {
  constexpr double kPipeY = 95;
  constexpr double kBend = 50;
  Tube(
      cr,
      [=](cairo_t* c) {
        cairo_move_to(c, -30, kPipeY);
        cairo_line_to(c, spoutX - kBend, kPipeY);
        cairo_arc(c, spoutX - kBend, kPipeY + kBend, kBend, -kPi / 2, 0);
        cairo_line_to(c, spoutX, spoutY - 20);
      },
      palette::kMetal, 46);
  FillOutlined(cr, [=](cairo_t* c) { RoundedRect(c, spoutX - 33, spoutY - 34, 66, 34, 10); },
               kMetalDark);
  FillOutlined(cr, [](cairo_t* c) { RoundedRect(c, -20, kPipeY - 40, 44, 80, 10); }, kMetalDark);
  FillOutlined(cr, [](cairo_t* c) { RoundedRect(c, 126, kPipeY - 58, 30, 38, 6); },
               palette::kMetal);
  FillOutlined(cr, [](cairo_t* c) { Capsule(c, 92, kPipeY - 62, 196, kPipeY - 70, 30); },
               palette::kMetal);
}

void WaterStream(cairo_t* cr, double x, double top, double bottom, double width) {
  FillOutlined(
      cr, [=](cairo_t* c) { RoundedRect(c, x - width / 2, top, width, bottom - top, width / 2); },
      palette::kWater, 4, kWaterOutline);
  Fill(
      cr,
      [=](cairo_t* c) {
        Capsule(c, x - width / 4, top + 12, x - width / 4, bottom - 12, width / 5);
      },
      palette::kWaterLight);
}

void Drop(cairo_t* cr, double x, double y, double r, Rgb fill, Rgb outline) {
  FillOutlined(
      cr,
      [=](cairo_t* c) {
        cairo_move_to(c, x, y - 2.4 * r);
        cairo_curve_to(c, x + 0.25 * r, y - 1.7 * r, x + r, y - 1.05 * r, x + r, y);
        cairo_arc(c, x, y, r, 0, kPi);
        cairo_curve_to(c, x - r, y - 1.05 * r, x - 0.25 * r, y - 1.7 * r, x, y - 2.4 * r);
        cairo_close_path(c);
      },
      fill, 5, outline);
}

void Bubble(cairo_t* cr, double x, double y, double r) {
  FillOutlined(cr, [=](cairo_t* c) { Circle(c, x, y, r); }, palette::kWhite, 5, palette::kBubble);
  Stroke(
      cr,
      [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, x, y, r * 0.6, kPi * 1.1, kPi * 1.4);
      },
      palette::kBubble, 4);
}

void Bubbles(cairo_t* cr, std::initializer_list<Spot> spots) {
  for (const Spot& spot : spots) Bubble(cr, spot.x, spot.y, spot.r);
}

void Towel(cairo_t* cr, double x, double railY, double hemY, Rgb colour) {
  FillOutlined(cr, [=](cairo_t* c) { Capsule(c, x - 190, railY, x + 190, railY, 20); },
               palette::kMetal);
  for (double end : {x - 205, x + 181}) {
    FillOutlined(cr, [=](cairo_t* c) { RoundedRect(c, end, railY - 24, 24, 48, 6); }, kMetalDark);
  }
  FillOutlined(
      cr, [=](cairo_t* c) { RoundedRect(c, x - 120, railY - 12, 240, hemY - railY + 12, 16); },
      colour);
  FillOutlined(cr, [=](cairo_t* c) { RoundedRect(c, x - 120, railY - 12, 240, 42, 14); },
               Darker(colour));
  for (double stripe : {hemY - 52, hemY - 30}) {
    Fill(cr, [=](cairo_t* c) { cairo_rectangle(c, x - 116, stripe, 232, 10); }, palette::kWhite);
  }
}

void Toothbrush(cairo_t* cr, const Place& place, bool withPaste) {
  PlaceGuard guard(cr, place);
  Silhouette(cr,
             {[](cairo_t* c) { Capsule(c, 0, 0, 250, 0, 36); },
              [](cairo_t* c) { Capsule(c, 240, 0, 310, -8, 22); },
              [](cairo_t* c) { RoundedRect(c, 295, -24, 105, 30, 12); }},
             kBrushBlue);
  FillOutlined(cr, [](cairo_t* c) { RoundedRect(c, 302, -74, 92, 54, 8); }, palette::kWhite);
  for (double x = 318; x < 390; x += 15) {
    Stroke(cr, [=](cairo_t* c) { Line(c, {{x, -66}, {x, -28}}); }, kBristle, 4);
  }
  if (!withPaste) return;
  Silhouette(
      cr,
      {[](cairo_t* c) { Circle(c, 312, -92, 17); }, [](cairo_t* c) { Circle(c, 336, -96, 18); },
       [](cairo_t* c) { Circle(c, 360, -92, 17); }, [](cairo_t* c) { Circle(c, 382, -96, 16); }},
      palette::kWhite, 5);
  Stroke(cr, [](cairo_t* c) { Line(c, {{306, -94}, {336, -100}, {360, -94}, {386, -98}}); },
         kPasteStripe, 7);
}

void Smile(cairo_t* cr, double cx, double cy, double w, double h) {
  auto lips = [=](cairo_t* c) {
    cairo_move_to(c, cx - w / 2, cy - h * 0.15);
    cairo_curve_to(c, cx - w * 0.35, cy - h * 0.52, cx - w * 0.12, cy - h * 0.52, cx,
                   cy - h * 0.38);
    cairo_curve_to(c, cx + w * 0.12, cy - h * 0.52, cx + w * 0.35, cy - h * 0.52, cx + w / 2,
                   cy - h * 0.15);
    cairo_curve_to(c, cx + w * 0.35, cy + h * 0.62, cx - w * 0.35, cy + h * 0.62, cx - w / 2,
                   cy - h * 0.15);
    cairo_close_path(c);
  };
  auto inside = [=](cairo_t* c) {
    cairo_move_to(c, cx - w * 0.42, cy - h * 0.14);
    cairo_curve_to(c, cx - w * 0.2, cy - h * 0.3, cx + w * 0.2, cy - h * 0.3, cx + w * 0.42,
                   cy - h * 0.14);
    cairo_curve_to(c, cx + w * 0.28, cy + h * 0.42, cx - w * 0.28, cy + h * 0.42, cx - w * 0.42,
                   cy - h * 0.14);
    cairo_close_path(c);
  };
  FillOutlined(cr, lips, kLips);
  Fill(cr, inside, kMouthInside);
  cairo_save(cr);
  cairo_new_path(cr);
  inside(cr);
  cairo_clip(cr);
  const double teethTop[] = {cy - h * 0.32, cy + h * 0.14};
  const double teethHeight = h * 0.3;
  for (int row = 0; row < 2; ++row) {
    Fill(
        cr, [=](cairo_t* c) { cairo_rectangle(c, cx - w / 2, teethTop[row], w, teethHeight); },
        palette::kWhite);
    for (double x = cx - w * 0.3; x < cx + w * 0.31; x += w * 0.1) {
      Stroke(
          cr,
          [=](cairo_t* c) {
            Line(c, {{x, teethTop[row]}, {x, teethTop[row] + teethHeight}});
          },
          kToothLine, 4);
    }
  }
  cairo_restore(cr);
  Stroke(cr, inside, palette::kOutline, 5);
}

void PursedLips(cairo_t* cr, double cx, double cy, double r) {
  const double corner = 1.4 * r;
  const double opening = 0.55 * r;
  FillOutlined(
      cr,
      [=](cairo_t* c) {
        cairo_move_to(c, cx - corner, cy);
        cairo_curve_to(c, cx - corner * 0.8, cy - 0.7 * r, cx - 0.55 * r, cy - 0.95 * r,
                       cx - 0.25 * r, cy - 0.85 * r);
        cairo_curve_to(c, cx - 0.12 * r, cy - 0.8 * r, cx - 0.05 * r, cy - 0.65 * r, cx,
                       cy - 0.65 * r);
        cairo_curve_to(c, cx + 0.05 * r, cy - 0.65 * r, cx + 0.12 * r, cy - 0.8 * r, cx + 0.25 * r,
                       cy - 0.85 * r);
        cairo_curve_to(c, cx + 0.55 * r, cy - 0.95 * r, cx + corner * 0.8, cy - 0.7 * r,
                       cx + corner, cy);
        cairo_curve_to(c, cx + corner * 0.8, cy + 1.1 * r, cx - corner * 0.8, cy + 1.1 * r,
                       cx - corner, cy);
        cairo_close_path(c);
      },
      kLips);
  // Where the lips meet, from each corner to the opening.
  Stroke(cr, [=](cairo_t* c) { Line(c, {{cx - corner, cy}, {cx - opening, cy + 0.05 * r}}); },
         palette::kOutline, 5);
  Stroke(cr, [=](cairo_t* c) { Line(c, {{cx + corner, cy}, {cx + opening, cy + 0.05 * r}}); },
         palette::kOutline, 5);
  FillOutlined(
      cr, [=](cairo_t* c) { Ellipse(c, cx, cy + 0.05 * r, opening, 0.4 * r); }, kMouthInside, 5);
}

void Plate(cairo_t* cr, double cx, double cy, double rx, double ry) {
  FillOutlined(cr, [=](cairo_t* c) { Ellipse(c, cx, cy, rx, ry); }, palette::kWhite);
  Stroke(cr, [=](cairo_t* c) { Ellipse(c, cx, cy, rx * 0.9, ry * 0.9); }, kPlateRim, 9);
  Stroke(cr, [=](cairo_t* c) { Ellipse(c, cx, cy, rx * 0.7, ry * 0.7); }, kPlateWell, 5);
}

void BreadShape(cairo_t* cr, const Place& place, bool crumb) {
  PlaceGuard guard(cr, place);
  if (crumb) {
    // The crumb is the slice drawn smaller, which leaves a crust of about 24 pixels.
    cairo_translate(cr, 0, 6);
    cairo_scale(cr, 0.86, 0.88);
  }
  constexpr double kSide = 185;
  constexpr double kShoulder = -60;
  constexpr double kBottom = 210;
  constexpr double kCorner = 34;
  constexpr double kLobeX = 96;
  constexpr double kLobeY = -110;
  constexpr double kLobe = 116;
  // The lower body, then the two round lobes of the top, which bulge a little over the
  // sides as a real slice does and meet in the middle.
  const double shoulder = std::asin((kShoulder - kLobeY) / kLobe);
  const double meet = std::acos(kLobeX / kLobe);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, kSide, kShoulder);
  cairo_line_to(cr, kSide, kBottom - kCorner);
  cairo_arc(cr, kSide - kCorner, kBottom - kCorner, kCorner, 0, kPi / 2);
  cairo_line_to(cr, -kSide + kCorner, kBottom);
  cairo_arc(cr, -kSide + kCorner, kBottom - kCorner, kCorner, kPi / 2, kPi);
  cairo_line_to(cr, -kSide, kShoulder);
  cairo_arc(cr, -kLobeX, kLobeY, kLobe, kPi - shoulder, 2 * kPi - meet);
  cairo_arc(cr, kLobeX, kLobeY, kLobe, kPi + meet, 2 * kPi + shoulder);
  cairo_close_path(cr);
}

void BreadSlice(cairo_t* cr, const Place& place) {
  FillOutlined(cr, [&](cairo_t* c) { BreadShape(c, place, false); }, kCrust);
  Fill(cr, [&](cairo_t* c) { BreadShape(c, place, true); }, kCrumb);
}

void TickBadge(cairo_t* cr, double cx, double cy, double r, Rgb fill) {
  FillOutlined(cr, [=](cairo_t* c) { Circle(c, cx, cy, r); }, fill);
  Stroke(
      cr,
      [=](cairo_t* c) {
        Line(c, {{cx - 0.45 * r, cy + 0.02 * r},
                 {cx - 0.12 * r, cy + 0.35 * r},
                 {cx + 0.48 * r, cy - 0.35 * r}});
      },
      palette::kWhite, 0.22 * r);
}

}  // namespace demo
