// The window button's context menu: how it is made and the codes of its items' messages.
#pragma once

#include <cstdint>

#include "gui/menu_item.h"

// Codes of the messages that the menu's items send to their button.
inline constexpr int MENU_MINIMIZE = 0;
inline constexpr int MENU_TOP = 2;
inline constexpr int MENU_CLOSE = 5;

// The view name, layout, resize mask (7) and flags (23) with which every window menu is made.
inline constexpr const char* WINDOW_MENU_NAME = "windowmenu";
inline constexpr os::MenuLayout_e WINDOW_MENU_LAYOUT = os::ITEMS_IN_COLUMN;
inline constexpr uint32_t WINDOW_MENU_RESIZE_MASK = 7;
inline constexpr uint32_t WINDOW_MENU_FLAGS = 23;
