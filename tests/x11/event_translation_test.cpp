// X buttons, wheel steps and keys as the toolkit's values.
#include <gtest/gtest.h>

#include "backends/common/keysyms.h"
#include "backends/x11/display/event_translation.h"
#include "display/display.h"

namespace os::x11 {
namespace {

// Walks tables of X values through the translation functions; a failed EXPECT names its row's
// value and the remaining rows still run. Each wheel button, 4 to 7, must give a step and no
// button.
TEST(EventTranslation, ButtonsWheelStepsAndKeys) {
  struct Case {
    uint8_t xButton;
    int button;
    std::optional<Point> wheel;
  } cases[] = {
      {1, MOUSE_BUTTON_LEFT, {}},
      {2, MOUSE_BUTTON_MIDDLE, {}},
      {3, MOUSE_BUTTON_RIGHT, {}},
      {4, 0, Point(0, -1)},
      {5, 0, Point(0, 1)},
      {6, 0, Point(-1, 0)},
      {7, 0, Point(1, 0)},
      {8, 0, {}},
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toolkit_button(c.xButton), c.button) << int(c.xButton);
    EXPECT_EQ(wheel_delta(c.xButton), c.wheel) << int(c.xButton);
  }
  EXPECT_EQ(held_buttons(uint16_t(XCB_BUTTON_MASK_1) | uint16_t(XCB_BUTTON_MASK_3)), 0x1 | 0x2);
  // X's shift mask is 0x1, the same bit as the toolkit's left button, so modifiers have to be
  // masked out: middle with shift gives 0x4 alone.
  EXPECT_EQ(held_buttons(uint16_t(XCB_BUTTON_MASK_2) | uint16_t(XCB_MOD_MASK_SHIFT)), 0x4);
  EXPECT_EQ(toolkit_key(0xff1b), KEY_ESCAPE);
  EXPECT_EQ(toolkit_key('a'), 'a');
  // Latin-1 keysyms equal their character codes.
  EXPECT_EQ(toolkit_key(0xe9), 0xe9);
  // Main and keypad keys come in pairs with different keysyms but one toolkit value.
  struct Key {
    uint32_t keysym;
    int32_t key;
  } keys[] = {
      {0xff0d, KEY_RETURN},
      {0xff8d, KEY_RETURN},
      {0xff52, KEY_NAV_UP},
      {0xff97, KEY_NAV_UP},
      {0xff54, KEY_NAV_DOWN},
      {0xff99, KEY_NAV_DOWN},
      {0xff50, KEY_NAV_HOME},
      {0xff95, KEY_NAV_HOME},
      {0xff57, KEY_NAV_END},
      {0xff9c, KEY_NAV_END},
      {' ', ' '},
      {0xffe1, 0},  // Shift_L
  };
  for (const Key& k : keys) EXPECT_EQ(toolkit_key(k.keysym), k.key) << std::hex << k.keysym;
}

}  // namespace
}  // namespace os::x11
