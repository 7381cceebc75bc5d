// The palette's default values, which every thread may read and change: each colour is one word,
// read and written whole, so that painting reads it without a lock.
#include "gui/default_colors.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace os {
namespace {

constexpr std::array<Color32_s, COLOR_COUNT> kDefaults{{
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

// Each colour packed (Color32_s::Pack).
struct Palette {
  std::array<std::atomic<uint32_t>, COLOR_COUNT> colors;
  Palette() {
    for (size_t i = 0; i < colors.size(); ++i) colors[i].store(kDefaults[i].Pack());
  }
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
  return Color32_s::Unpack(
      palette().colors[known(index) ? index : COLOR_NORMAL].load(std::memory_order_relaxed));
}

void set_default_color(int index, Color32_s color) {
  if (!known(index)) return;
  palette().colors[index].store(color.Pack(), std::memory_order_relaxed);
}

}  // namespace os
