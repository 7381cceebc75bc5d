// The Wayland display's translation of buttons, keys and wheel motion into the toolkit's values.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cmath>
#include <limits>

#include "backends/common/keysyms.h"
#include "backends/wayland/display/input_translation.h"
#include "display/display.h"

namespace os::wayland {
namespace {

// A code with no toolkit button gives 0, and held_bit(0) is 0 as well, so an unmapped button adds
// nothing to a mask of held buttons.
TEST(WaylandInput, ButtonsAsTheToolkitNamesThem) {
  struct Case {
    uint32_t code;
    int button;
  } cases[] = {{BTN_LEFT, MOUSE_BUTTON_LEFT},
               {BTN_RIGHT, MOUSE_BUTTON_RIGHT},
               {BTN_MIDDLE, MOUSE_BUTTON_MIDDLE},
               {BTN_SIDE, 0},
               {0, 0},
               {0xffffffff, 0}};
  for (const Case& c : cases) EXPECT_EQ(toolkit_button(c.code), c.button) << c.code;
  // Each button has one bit of its own, so several held at once can be combined with |.
  EXPECT_EQ(held_bit(MOUSE_BUTTON_LEFT), 0x1);
  EXPECT_EQ(held_bit(MOUSE_BUTTON_RIGHT), 0x2);
  EXPECT_EQ(held_bit(MOUSE_BUTTON_MIDDLE), 0x4);
  EXPECT_EQ(held_bit(0), 0);
  EXPECT_EQ(held_bit(99), 0);
}

// Printable keysyms keep their character value, case included, and keypad keys share the value of
// their main-block twins. Keys the toolkit has no value for, such as F1 or a lone Shift, give 0.
TEST(WaylandInput, KeysAsTheToolkitNamesThem) {
  struct Case {
    uint32_t keysym;
    int32_t key;
  } cases[] = {{XKB_KEY_Escape, KEY_ESCAPE},
               {XKB_KEY_a, 'a'},
               {XKB_KEY_A, 'A'},
               {XKB_KEY_space, ' '},
               {XKB_KEY_adiaeresis, 0xe4},
               {XKB_KEY_Return, KEY_RETURN},
               {XKB_KEY_KP_Enter, KEY_RETURN},
               {XKB_KEY_Up, KEY_NAV_UP},
               {XKB_KEY_KP_Down, KEY_NAV_DOWN},
               {XKB_KEY_Home, KEY_NAV_HOME},
               {XKB_KEY_KP_End, KEY_NAV_END},
               {XKB_KEY_F1, 0},
               {XKB_KEY_Shift_L, 0},
               {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(toolkit_key(c.keysym), c.key) << c.keysym;
}

// Ten units make a step: 4 + 4 + 4 = 12 gives one and keeps 2, then 2 + 18 = 20 gives two.
// Downwards, -5 twice makes -10, one step back.
TEST(WaylandInput, ContinuousWheelMotionMakesWholeSteps) {
  WheelSteps wheel;
  EXPECT_EQ(wheel.Add(0, 4), 0);
  EXPECT_EQ(wheel.Add(0, 4), 0);
  EXPECT_EQ(wheel.Add(0, 4), 1);  // 12: one step, 2 left over
  EXPECT_EQ(wheel.Add(0, 18), 2);
  EXPECT_EQ(wheel.Add(0, -5), 0);  // a turn drops what was left the other way
  EXPECT_EQ(wheel.Add(0, -5), -1);
  EXPECT_EQ(wheel.Add(1, 30), 3);  // the axes keep their own remainders
  EXPECT_EQ(wheel.Add(0, 0), 0);
  wheel.Reset(1);
  EXPECT_EQ(wheel.Add(1, 9), 0);
}

// One object takes all the values in turn, so a NaN kept in axis 0's remainder would spoil the
// sums after it.
TEST(WaylandInput, HostileWheelValuesCostNothing) {
  WheelSteps wheel;
  EXPECT_EQ(wheel.Add(0, std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(wheel.Add(0, std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(wheel.Add(0, 1e300), 1000);  // bounded
  EXPECT_EQ(wheel.Add(7, 10), 1);        // an unknown axis maps onto one of the two
}

}  // namespace
}  // namespace os::wayland
