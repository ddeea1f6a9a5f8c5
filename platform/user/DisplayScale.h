#pragma once
// The display's scale: 2 on a screen of 480 pixels or more on its shorter side (the
// handheld's VGA screens, 192 pixels per inch), else 1 (96 pixels per inch). Dialog fonts and
// icon sizes follow it, as the handheld's do for a high-resolution aware program.
namespace platform {

int DisplayScale();

}  // namespace platform
