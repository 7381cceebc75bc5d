// The toolkit's palette: named default colours that controls paint with and programs may change.
#pragma once

#include "core/color.h"

namespace os {

// Indices of the default colours. The default values form a calm light-grey and slate-blue look;
// COLOR_SHADOW and COLOR_INACTIVE_WINDOW_BORDER blend half and half to a muted blue-grey.
enum default_color {
  COLOR_NORMAL = 0,                  // control faces, and the erase colour of buttons
  COLOR_SHINE = 1,                   // outer lit edge of raised frames
  COLOR_SHADOW = 2,                  // inner shaded edge of frames, etched lines
  COLOR_ACTIVE_WINDOW_BORDER = 3,    // border of the window that has the focus
  COLOR_INACTIVE_WINDOW_BORDER = 4,  // border of the other windows
  COLOR_LIGHT = 5,                   // inner lit edge of raised frames
  COLOR_DARK = 6,                    // outer shaded edge of frames
  COLOR_ACTIVE_TITLE_TEXT = 7,       // title text of the focused window
  COLOR_INACTIVE_TITLE_TEXT = 8,     // title text of the other windows
  COLOR_WINDOW_BACKGROUND = 9,       // background of documents, lists and text fields
  COLOR_WINDOW_TEXT = 10,            // text on COLOR_WINDOW_BACKGROUND
  COLOR_SELECTION_BACKGROUND = 11,   // selected items and text
  COLOR_SELECTION_TEXT = 12,         // text on COLOR_SELECTION_BACKGROUND
  COLOR_MENU_BACKGROUND = 13,        // menus
  COLOR_MENU_TEXT = 14,              // text of menu items
  COLOR_MENU_HIGHLIGHT = 15,         // the menu item under the pointer
  COLOR_FOCUS = 16,                  // the outline of the view that has the focus
  COLOR_DISABLED_TEXT = 17,          // labels of disabled controls
  COLOR_SCROLLBAR_BACKGROUND = 18,   // the trough of scroll bars and sliders
  COLOR_TOOLTIP_BACKGROUND = 19,     // tool tips
  COLOR_TOOLTIP_TEXT = 20,           // text of tool tips
  COLOR_COUNT                        // number of default colours; not a colour
};

// The current value of a default colour. An index outside 0 .. COLOR_COUNT - 1 gives the current
// COLOR_NORMAL. Safe from any thread.
Color32_s get_default_color(int index);
// Changes a default colour for the whole process; views show it when they next paint. An index
// outside 0 .. COLOR_COUNT - 1 is ignored. Safe from any thread.
void set_default_color(int index, Color32_s color);

}  // namespace os
