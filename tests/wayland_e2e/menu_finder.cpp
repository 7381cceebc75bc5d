// The menu as the difference a right click made.
#include "menu_finder.h"

#include <algorithm>

#include "dock_colours.h"

namespace tarvo::test {
namespace {

// The menu's top is looked for in this column, right of the pressed button's middle (the
// cursor's image, which screenshots show, hangs below and right of the point it shows), and its
// sides in the row this far below its top.
constexpr int MENU_PROBE_OFFSET = 5;

}  // namespace

std::optional<Rect> find_menu(const Pixels& before, const Pixels& open, int column) {
  // Its top row is the first that the click changed in the pressed button's column, and its
  // sides are where the click changed that row's middle...
  const int probe = column + MENU_PROBE_OFFSET;
  int top = -1;
  for (int y = 0; y < open.height - DOCK_HEIGHT && top < 0; ++y) {
    if (open.At(probe, y) != before.At(probe, y)) top = y;
  }
  if (top < 0) return std::nullopt;
  const int middle = top + MENU_PROBE_OFFSET;
  int left = -1, right = -1;
  for (int x = 0; x < open.width; ++x) {
    if (open.At(x, middle) == before.At(x, middle)) continue;
    if (left < 0) left = x;
    right = x;
  }
  if (left < 0) return std::nullopt;
  // ... and, as it may reach down over the strip, its bottom row is the dark line that ends its
  // raised frame's light left side.
  int bottom = top;
  while (bottom + 1 < open.height && open.At(left, bottom + 1) == open.At(left, top)) ++bottom;
  ++bottom;
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

bool menu_gone(const Pixels& before, const Pixels& now, const Rect& menu) {
  Rect above = menu;
  above.height = std::min(menu.height, now.height - DOCK_HEIGHT - menu.y);
  return now.Crop(above) == before.Crop(above);
}

}  // namespace tarvo::test
