// The window button's context menu: how it is made and the codes of its items' messages.
#pragma once

#include <cstdint>

#include "gui/menu_item.h"
#include "gui/view.h"

// Codes of the messages that the menu's items send to their button.
inline constexpr int MENU_MINIMIZE = 0;
inline constexpr int MENU_TOP = 2;
inline constexpr int MENU_CLOSE = 5;
// The codes between the commands, which no item sends: the button takes them and drops them.
inline constexpr int MENU_SPARE_1 = 1;
inline constexpr int MENU_SPARE_3 = 3;
inline constexpr int MENU_SPARE_4 = 4;

// The places of the items whose windows may refuse them: "Minimize" first, "Close" after "Top"
// and the separator.
inline constexpr int WINDOW_MENU_MINIMIZE_ITEM = 0;
inline constexpr int WINDOW_MENU_CLOSE_ITEM = 3;

// The view name, layout, resize mask and flags with which every window menu is made.
inline constexpr const char* WINDOW_MENU_NAME = "windowmenu";
inline constexpr os::MenuLayout_e WINDOW_MENU_LAYOUT = os::ITEMS_IN_COLUMN;
inline constexpr uint32_t WINDOW_MENU_RESIZE_MASK =
    os::CF_FOLLOW_LEFT | os::CF_FOLLOW_RIGHT | os::CF_FOLLOW_TOP;
inline constexpr uint32_t WINDOW_MENU_FLAGS =
    os::VF_FULL_UPDATE_ON_RESIZE | os::VF_WILL_DRAW | os::VF_TRANSPARENT | os::VF_FOCUS_ON_CLICK;
