// The window buttons of the strip's row as a user tells them apart: runs of the strip that are not
// its background, with the face they show and the ink of their title.
#pragma once

#include <vector>

#include "pixels.h"

namespace tarvo::test {

struct RowButton {
  int left = 0, right = 0;  // columns, inclusive
  int Middle() const { return (left + right) / 2; }
  // The button's face, clear of its icon and title.
  uint32_t face = 0;
  // Dark pixels inside the button: its title's glyphs (and icon), for comparing amounts of text.
  int ink = 0;
  // The button's title as drawn: its inside cut down to the rows and columns that hold ink, so
  // that two buttons showing the same text show equal titles.
  Pixels title;
};

// The buttons of `strip` (the strip's rows, as Session::Strip gives them), left to right.
std::vector<RowButton> row_buttons(const Pixels& strip);

}  // namespace tarvo::test
