// os::MenuSeparator: the size and the etched line of a separator.
#include "gui/menu_separator.h"

#include <cmath>

#include "gui/default_colors.h"
#include "gui/view.h"

namespace os {
namespace {

constexpr float kInset = 4.0f;  // the line stops short of the menu's sides

}  // namespace

MenuSeparator::MenuSeparator() : MenuItem("", nullptr) {}

MenuSeparator::~MenuSeparator() = default;

Point MenuSeparator::GetContentSize(const View&, MenuLayout_e layout) const {
  return layout == ITEMS_IN_ROW ? Point(kThickness, 0.0f) : Point(0.0f, kThickness);
}

void MenuSeparator::Draw(View& menu, const Rect& frame, MenuLayout_e layout, bool) const {
  // Shadow above (or left of) shine reads as a groove cut into the menu.
  const Color32_s shadow = get_default_color(COLOR_SHADOW);
  const Color32_s shine = get_default_color(COLOR_SHINE);
  if (layout == ITEMS_IN_ROW) {
    const float x = std::floor(frame.left + frame.Width() / 2.0f);
    menu.FillRect(Rect(x, frame.top + kInset, x, frame.bottom - kInset), shadow);
    menu.FillRect(Rect(x + 1.0f, frame.top + kInset, x + 1.0f, frame.bottom - kInset), shine);
  } else {
    const float y = std::floor(frame.top + frame.Height() / 2.0f);
    menu.FillRect(Rect(frame.left + kInset, y, frame.right - kInset, y), shadow);
    menu.FillRect(Rect(frame.left + kInset, y + 1.0f, frame.right - kInset, y + 1.0f), shine);
  }
}

}  // namespace os
