// X buttons, wheel steps and keys as the toolkit's values.
#include <gtest/gtest.h>

#include "backends/x11/event_translation.h"
#include "display/display.h"

namespace os::x11 {
namespace {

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
  EXPECT_EQ(held_buttons(uint16_t(XCB_BUTTON_MASK_2) | uint16_t(XCB_MOD_MASK_SHIFT)), 0x4);
  EXPECT_EQ(toolkit_key(0xff1b), KEY_ESCAPE);
  EXPECT_EQ(toolkit_key('a'), 'a');
  EXPECT_EQ(toolkit_key(0xe9), 0xe9);
  EXPECT_EQ(toolkit_key(0xff0d), 0);  // Return has no code of its own in the toolkit yet
}

}  // namespace
}  // namespace os::x11
