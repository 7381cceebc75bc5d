// Finding tarvo's window menu on a Wayland screen, where no other client sees a popup of tarvo's:
// the menu is what a right click changed above the strip.
#pragma once

#include <optional>

#include "pixels.h"

namespace tarvo::test {

// The menu's frame, from the screen before and after the right click on the row's button whose
// middle column is `column`; nothing when no menu appeared.
std::optional<Rect> find_menu(const Pixels& before, const Pixels& open, int column);
// Whether the rows above the strip where `menu` was show again what they showed `before` it
// opened (with the pointer out of the way). The rows over the strip show the row as it is now.
bool menu_gone(const Pixels& before, const Pixels& now, const Rect& menu);

}  // namespace tarvo::test
