// Washing hands: the hands stay at the bottom of every picture, and what they do with
// (water, soap, bubbles, the towel) changes at the top.
#include "Parts.h"
#include "Scenes.h"

namespace demo {

namespace {

constexpr double kSpoutX = 320;
constexpr double kSpoutY = 215;
// The hands' wrists lie below the picture's lower edge, so that only hands show.
constexpr double kWristY = 640;
constexpr double kCupTilt = 0.22;
constexpr double kHandScale = 1.15;

constexpr Rgb kSoap = Hex(0xCE93D8);
constexpr Rgb kSoapOutline = Hex(0x7B1FA2);
constexpr Rgb kTowel = Hex(0x26A69A);

// Both hands held together under the tap, fingers slanting towards each other.
void CuppedHands(cairo_t* cr) {
  Hand(cr, {.x = 212, .y = kWristY, .angle = kCupTilt, .scale = kHandScale, .mirrored = true});
  Hand(cr, {.x = 428, .y = kWristY, .angle = -kCupTilt, .scale = kHandScale});
}

// The tap running onto the hands.
void RunningTap(cairo_t* cr) {
  Tap(cr, kSpoutX, kSpoutY);
  WaterStream(cr, kSpoutX, kSpoutY, 405, 36);
}

}  // namespace

void DrawWetHands(cairo_t* cr) {
  Background(cr, palette::kBackground);
  CuppedHands(cr);
  RunningTap(cr);
  Drop(cr, 250, 460, 14, palette::kWater, palette::kBubble);
  Drop(cr, 392, 452, 14, palette::kWater, palette::kBubble);
  Drop(cr, 268, 535, 12, palette::kWater, palette::kBubble);
  Drop(cr, 378, 530, 12, palette::kWater, palette::kBubble);
}

void DrawTakeSoap(cairo_t* cr) {
  Background(cr, palette::kBackground);
  // The soap pump: body with its label, neck, pump head and the spout bent down.
  FillOutlined(cr, [](cairo_t* c) { RoundedRect(c, 215, 105, 150, 125, 30); }, kSoap);
  FillOutlined(cr, [](cairo_t* c) { RoundedRect(c, 245, 135, 90, 64, 12); }, palette::kWhite);
  Bubble(cr, 290, 167, 18);
  FillOutlined(cr, [](cairo_t* c) { RoundedRect(c, 268, 82, 44, 28, 6); }, kSoap);
  Tube(cr, [](cairo_t* c) { Line(c, {{300, 66}, {392, 66}, {392, 84}}); }, palette::kWhite, 16);
  FillOutlined(cr, [](cairo_t* c) { RoundedRect(c, 256, 52, 68, 34, 8); }, palette::kWhite);
  FillOutlined(cr, [](cairo_t* c) { RoundedRect(c, 281, 26, 18, 30, 4); }, palette::kWhite);
  FillOutlined(cr, [](cairo_t* c) { Capsule(c, 254, 24, 326, 24, 18); }, palette::kWhite);
  Drop(cr, 392, 140, 15, kSoap, kSoapOutline);
  // The hand held under it, with soap in the palm.
  Hand(cr, {.x = 392, .y = 655, .angle = -0.06, .scale = kHandScale});
  Silhouette(cr,
             {[](cairo_t* c) { Ellipse(c, 400, 525, 32, 24); },
              [](cairo_t* c) { Ellipse(c, 380, 537, 24, 17); },
              [](cairo_t* c) { Ellipse(c, 421, 539, 22, 16); }},
             kSoap, 5);
}

void DrawRubHands(cairo_t* cr) {
  Background(cr, palette::kBackground);
  // A cloud of lather above.
  Bubbles(cr, {{320, 120, 52}, {245, 150, 36}, {400, 150, 40}, {180, 95, 30}, {465, 85, 32},
              {110, 160, 22}, {540, 165, 24}, {280, 60, 24}, {370, 52, 20}, {60, 90, 16},
              {590, 95, 16}});
  // The hands crossed, one over the other, with lather round them.
  Hand(cr, {.x = 240, .y = kWristY + 10, .angle = 0.5, .scale = kHandScale, .mirrored = true});
  Hand(cr, {.x = 400, .y = kWristY + 10, .angle = -0.5, .scale = kHandScale});
  Bubbles(cr, {{150, 440, 24}, {492, 430, 28}, {90, 520, 16}, {555, 515, 18},
               {300, 470, 15}, {352, 500, 17}, {318, 545, 12}});
}

void DrawRinseHands(cairo_t* cr) {
  Background(cr, palette::kBackground);
  CuppedHands(cr);
  RunningTap(cr);
  // The lather on the hands, running off with the water.
  Bubbles(cr, {{245, 455, 18}, {395, 462, 20}, {280, 525, 15}, {362, 515, 14},
              {150, 470, 16}, {492, 460, 18}, {118, 540, 13}, {525, 535, 14}});
}

void DrawDryHands(cairo_t* cr) {
  Background(cr, palette::kBackground);
  Towel(cr, 320, 58, 226, kTowel);
  Hand(cr, {.x = 205, .y = kWristY, .angle = 0.1, .scale = kHandScale, .mirrored = true});
  Hand(cr, {.x = 435, .y = kWristY, .angle = -0.1, .scale = kHandScale});
}

}  // namespace demo
