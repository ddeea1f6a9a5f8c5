// The pictures of the demo activities, one function a picture. Each paints the whole
// picture, background included, at the sizes Activities.h names, and keeps the middle,
// where the program draws the caption, free of the main shapes.
#pragma once

#include <cairo.h>

namespace demo {

// Washing hands.
void DrawWetHands(cairo_t* cr);
void DrawTakeSoap(cairo_t* cr);
void DrawRubHands(cairo_t* cr);
void DrawRinseHands(cairo_t* cr);
void DrawDryHands(cairo_t* cr);

// Brushing teeth.
void DrawPasteOnBrush(cairo_t* cr);
void DrawBrushTeeth(cairo_t* cr);
void DrawSpitOut(cairo_t* cr);
void DrawRinseMouth(cairo_t* cr);

// Making a sandwich.
void DrawTakePlate(cairo_t* cr);
void DrawTakeBread(cairo_t* cr);
void DrawSpreadButter(cairo_t* cr);
void DrawAddCheese(cairo_t* cr);
void DrawEnjoyMeal(cairo_t* cr);

// The done picture.
void DrawDone(cairo_t* cr);

}  // namespace demo
