// os::MenuSeparator: a menu entry that is only an etched line between groups of items.
#pragma once

#include "gui/menu_item.h"

namespace os {

class MenuSeparator : public MenuItem {
 public:
  MenuSeparator();
  ~MenuSeparator() override;

  // Never chosen, never highlighted: a release on it leaves the menu open.
  bool IsSelectable() const override { return false; }
  // A thin strip across the menu: kThickness high in a column, kThickness wide in a row.
  Point GetContentSize(const View& menu, MenuLayout_e layout) const override;
  // A shadow line with a shine line beside it, through the middle of the strip, inset from the
  // menu's sides.
  void Draw(View& menu, const Rect& frame, MenuLayout_e layout, bool highlighted) const override;

  static constexpr float kThickness = 6.0f;
};

}  // namespace os
