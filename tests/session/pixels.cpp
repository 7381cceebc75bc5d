// Cutting an area out of a screen's pixels.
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

}  // namespace tarvo::test
