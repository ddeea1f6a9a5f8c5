#pragma once
// The angle constants: each file that includes them computes its own copies at start-up.
#include <cmath>

static const double PI = 4.0 * atan(1.0);
static const double TWO_PI = 2.0 * PI;
static const double DEG_TO_RAD = TWO_PI / 360.0;
static const double RAD_TO_DEG = 360.0 / TWO_PI;
