// KeyboardInput: the seat's keyboard, through xkbcommon: key presses as M_KEY_DOWN for the window
// with the keyboard focus; Escape on a popup dismisses it (M_POPUP_DISMISSED), as on X11.
//
// The compositor's keymap is hostile input like any other: one that does not compile leaves
// the keyboard without keys, and one larger than MAX_KEYMAP is refused.
//
// Threads: the reader dispatches its events under the connection's lock.
#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>

#include "display/display.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace os::wayland {

class WindowTable;

class KeyboardInput {
 public:
  static constexpr size_t MAX_KEYMAP = 4 << 20;

  explicit KeyboardInput(WindowTable& windows);
  ~KeyboardInput();
  KeyboardInput(const KeyboardInput&) = delete;
  KeyboardInput& operator=(const KeyboardInput&) = delete;

  // Takes the seat's keyboard (null: none).
  void Attach(wl_keyboard* keyboard);

  // Listener entry points.
  void Keymap(uint32_t format, int fd, uint32_t size);
  void Enter(wl_surface* surface);
  void Leave();
  void Key(uint32_t key, uint32_t state);
  void Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);

 private:
  void Release();
  void DropKeymap();

  WindowTable& m_windows;
  wl_keyboard* m_keyboard = nullptr;
  xkb_context* m_context = nullptr;
  xkb_keymap* m_keymap = nullptr;
  xkb_state* m_state = nullptr;
  NativeWindowId m_focus = 0;
};

}  // namespace os::wayland
