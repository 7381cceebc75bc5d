// The palette's default values and the lock that lets every thread read and change them.
#include "gui/default_colors.h"

#include <array>
#include <mutex>

namespace os {
namespace {

struct Palette {
  std::mutex lock;
  std::array<Color32_s, COLOR_COUNT> colors{{
      {220, 223, 228},  // COLOR_NORMAL
      {255, 255, 255},  // COLOR_SHINE
      {108, 116, 132},  // COLOR_SHADOW
      {72, 104, 152},   // COLOR_ACTIVE_WINDOW_BORDER
      {170, 180, 196},  // COLOR_INACTIVE_WINDOW_BORDER
      {240, 242, 245},  // COLOR_LIGHT
      {64, 70, 82},     // COLOR_DARK
      {255, 255, 255},  // COLOR_ACTIVE_TITLE_TEXT
      {40, 44, 52},     // COLOR_INACTIVE_TITLE_TEXT
      {255, 255, 255},  // COLOR_WINDOW_BACKGROUND
      {0, 0, 0},        // COLOR_WINDOW_TEXT
      {72, 104, 152},   // COLOR_SELECTION_BACKGROUND
      {255, 255, 255},  // COLOR_SELECTION_TEXT
      {236, 238, 241},  // COLOR_MENU_BACKGROUND
      {0, 0, 0},        // COLOR_MENU_TEXT
      {72, 104, 152},   // COLOR_MENU_HIGHLIGHT
      {52, 101, 164},   // COLOR_FOCUS
      {150, 152, 156},  // COLOR_DISABLED_TEXT
      {200, 204, 210},  // COLOR_SCROLLBAR_BACKGROUND
      {255, 250, 205},  // COLOR_TOOLTIP_BACKGROUND
      {0, 0, 0},        // COLOR_TOOLTIP_TEXT
  }};
};

// Never destroyed, so that threads still painting while the process exits find it intact.
Palette& palette() {
  static Palette* p = new Palette;
  return *p;
}

bool known(int index) {
  return index >= 0 && index < COLOR_COUNT;
}

}  // namespace

Color32_s get_default_color(int index) {
  Palette& p = palette();
  std::lock_guard<std::mutex> guard(p.lock);
  return p.colors[known(index) ? index : COLOR_NORMAL];
}

void set_default_color(int index, Color32_s color) {
  if (!known(index)) return;
  Palette& p = palette();
  std::lock_guard<std::mutex> guard(p.lock);
  p.colors[index] = color;
}

}  // namespace os
