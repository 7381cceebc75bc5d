// The dock's colours by the rules of its background, computed from the palette independently of
// the program's own helpers: a gradient from red towards the 50 % blend of default colours 2 and
// 4 over rows 0 to 29, and default colour 2 tinted halfway to grey on row 30.
#pragma once

#include <cstdint>

namespace tarvo::test {

// The strip's height in pixels: the gradient's 30 rows and the bottom row.
constexpr int DOCK_HEIGHT = 31;

// Window buttons' faces (0xRRGGBB): the palette's control face, its lit face for the active
// window, and the amber of a window that asks for attention.
constexpr uint32_t BUTTON_FACE = 0xDCDFE4, ACTIVE_BUTTON_FACE = 0xF0F2F5,
                   URGENT_BUTTON_FACE = 0xFAC450;

// 0xRRGGBB of the gradient on row y (0 to 29) of the strip.
uint32_t gradient_row(int y);
// 0xRRGGBB of the strip's bottom row.
uint32_t bottom_line();

}  // namespace tarvo::test
