// Cutting an area out of a screen's pixels, and looking for a checker on them.
#include "pixels.h"

namespace tarvo::test {

Pixels Pixels::Crop(const Rect& area) const {
  Pixels part{area.width, area.height, {}};
  part.pixels.reserve(static_cast<size_t>(area.width) * area.height);
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) part.pixels.push_back(At(x, y));
  }
  return part;
}

int Pixels::Checkers(int side) const {
  constexpr uint32_t black = 0x000000, white = 0xFFFFFF;
  int found = 0;
  for (int y = 0; y + side <= height; ++y) {
    for (int x = 0; x + side <= width; ++x) {
      bool whole = true;
      for (int j = 0; j < side && whole; ++j) {
        for (int i = 0; i < side && whole; ++i)
          whole = At(x + i, y + j) == ((i + j) % 2 ? white : black);
      }
      found += whole;
    }
  }
  return found;
}

}  // namespace tarvo::test
