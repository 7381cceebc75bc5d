// The keysym of a keycode and column in a keyboard mapping as the server sends it, and on a real
// server the keycode the server gives for a keysym maps back to it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "backends/x11/display/keyboard_map.h"
#include "backends/x11/protocol/reply_steps.h"
#include "x_client.h"
#include "x_server.h"

namespace os::x11 {
namespace {

TEST(KeyboardMapTest, LooksUpTheKeysymOfAKeycodeAndColumn) {
  // Keycodes 8, 9 and 10 with two keysyms each; the last list is cut short.
  const std::vector<uint32_t> keysyms{0x61, 0x41, 0xff1b, 0, 0x62};
  const struct {
    xcb_keycode_t keycode;
    unsigned column;
    uint32_t expected;
  } cases[] = {
      {8, 0, 0x61},  {8, 1, 0x41}, {9, 0, 0xff1b}, {9, 1, 0},  // NoSymbol in the list
      {10, 0, 0x62}, {10, 1, 0},                               // past the list's end
      {7, 0, 0},                                               // below the first keycode
      {8, 2, 0},                                               // a column beyond the keycode's
      {255, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyboardMap::Lookup(keysyms, 2, 8, c.keycode, c.column), c.expected)
        << "keycode " << int(c.keycode) << ", column " << c.column;
  }
  EXPECT_EQ(KeyboardMap::Lookup({}, 0, 8, 8, 0), 0u) << "a mapping the server could not give";
}

// Read through a step queue, as the display reads it at its start, and read again after a
// change of the keyboard's mapping; until a read's step has run, the mapping before it counts.
TEST(KeyboardMapTest, ReadsTheServersMappingAndItsChanges) {
  tarvo::test::XServer server;
  tarvo::test::XClient x(server.Name());
  KeyboardMap map(x.get());
  StepQueue steps;
  map.Read(steps.Queue());
  const uint8_t escape = x.Keycode(0xff1b);
  ASSERT_NE(escape, 0);
  EXPECT_EQ(map.Keysym(escape, 0), 0u) << "no mapping before the reply is taken";
  steps.Run();
  for (const uint32_t keysym : {0xff1bu, 0xff0du, 0xff52u, 0x61u}) {
    const uint8_t keycode = x.Keycode(keysym);
    ASSERT_NE(keycode, 0) << keysym;
    EXPECT_EQ(map.Keysym(keycode, 0), keysym);
  }

  // Escape's keycode made F1 by another client.
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
      xcb_get_keyboard_mapping_reply(x.get(), xcb_get_keyboard_mapping(x.get(), escape, 1),
                                     nullptr),
      &std::free);
  ASSERT_NE(mapping, nullptr);
  std::vector<xcb_keysym_t> f1(mapping->keysyms_per_keycode, 0);
  f1[0] = 0xffbe;
  xcb_generic_error_t* error =
      xcb_request_check(x.get(), xcb_change_keyboard_mapping_checked(
                                     x.get(), 1, escape, mapping->keysyms_per_keycode, f1.data()));
  ASSERT_EQ(error, nullptr);
  xcb_mapping_notify_event_t notify{};
  notify.request = XCB_MAPPING_POINTER;
  EXPECT_FALSE(KeyboardMap::ChangesKeys(notify));
  notify.request = XCB_MAPPING_MODIFIER;
  EXPECT_FALSE(KeyboardMap::ChangesKeys(notify));
  notify.request = XCB_MAPPING_KEYBOARD;
  EXPECT_TRUE(KeyboardMap::ChangesKeys(notify));
  map.Read(steps.Queue());
  EXPECT_EQ(map.Keysym(escape, 0), 0xff1bu) << "the mapping read before, until the step runs";
  steps.Run();
  EXPECT_EQ(map.Keysym(escape, 0), 0xffbeu);
}

}  // namespace
}  // namespace os::x11
