// Finding the row's buttons in the strip's pixels.
#include "row_buttons.h"

#include <algorithm>

#include "dock_colours.h"

namespace tarvo::test {
namespace {

// The strip's left end holds the desktop button and the separator; window buttons are wider.
constexpr int MIN_BUTTON_WIDTH = 40;
// The row the buttons are found on, and the one their face is read on: below the title's glyphs.
constexpr int SCAN_ROW = 15, FACE_ROW = 24;
// The face is read this far inside the button's right edge, clear of its frame.
constexpr int FACE_INSET = 4;
// What lies this far inside a button's edges is its face, icon or title.
constexpr int INSIDE = 3;
// A pixel whose channels add up to less than this is ink; button faces are light.
constexpr int INK_BELOW = 3 * 100;

bool ink(uint32_t p) {
  return int((p >> 16 & 0xff) + (p >> 8 & 0xff) + (p & 0xff)) < INK_BELOW;
}

RowButton measure(const Pixels& strip, int left, int right) {
  RowButton b;
  b.left = left;
  b.right = right;
  b.face = strip.At(right - FACE_INSET, FACE_ROW);
  Rect box{right, DOCK_HEIGHT, 0, 0};  // the ink's bounding box, grown below
  int bottom = -1, last = -1;
  for (int y = INSIDE; y < DOCK_HEIGHT - INSIDE; ++y) {
    for (int x = left + INSIDE; x <= right - INSIDE; ++x) {
      if (!ink(strip.At(x, y))) continue;
      ++b.ink;
      box.x = std::min(box.x, x);
      box.y = std::min(box.y, y);
      last = std::max(last, x);
      bottom = std::max(bottom, y);
    }
  }
  if (b.ink > 0) b.title = strip.Crop({box.x, box.y, last - box.x + 1, bottom - box.y + 1});
  return b;
}

}  // namespace

std::vector<RowButton> row_buttons(const Pixels& strip) {
  std::vector<RowButton> buttons;
  int start = -1;
  for (int x = 0; x <= strip.width; ++x) {
    const bool background = x == strip.width || strip.At(x, SCAN_ROW) == gradient_row(SCAN_ROW);
    if (!background && start < 0) start = x;
    if (background && start >= 0) {
      if (x - start >= MIN_BUTTON_WIDTH) buttons.push_back(measure(strip, start, x - 1));
      start = -1;
    }
  }
  return buttons;
}

}  // namespace tarvo::test
