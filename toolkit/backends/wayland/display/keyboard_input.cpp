// Keyboard events through xkbcommon as the toolkit's key messages.
#include "backends/wayland/display/keyboard_input.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include "backends/common/keysyms.h"
#include "backends/wayland/display/window_table.h"
#include "core/message.h"
#include "core/ports.h"

namespace os::wayland {
namespace {

KeyboardInput* self(void* data) {
  return static_cast<KeyboardInput*>(data);
}

void on_keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  self(data)->Keymap(format, fd, size);
}
void on_enter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
  self(data)->Enter(surface);
}
void on_leave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
  self(data)->Leave();
}
void on_key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
  self(data)->Key(key, state);
}
void on_modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                  uint32_t locked, uint32_t group) {
  self(data)->Modifiers(depressed, latched, locked, group);
}
// Repeat rate and delay are not used: Key sends at most one message for each press event. The
// entry still has to be there, as libwayland aborts on a null one.
void on_repeat_info(void*, wl_keyboard*, int32_t, int32_t) {}

const wl_keyboard_listener keyboard_listener = {on_keymap, on_enter,     on_leave,
                                                on_key,    on_modifiers, on_repeat_info};

// Evdev key codes are XKB key codes less 8.
constexpr uint32_t XKB_KEYCODE_OFFSET = 8;

}  // namespace

// The context may come back null; Keymap checks for that, and the keyboard then has no keys.
KeyboardInput::KeyboardInput(WindowTable& windows)
    : m_windows(windows), m_context(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

KeyboardInput::~KeyboardInput() {
  Release();
  DropKeymap();
  if (m_context) xkb_context_unref(m_context);
}

// Lets go of the former keyboard first, so its events cannot reach this object beside the new
// one's. The keymap is kept until the next one arrives.
void KeyboardInput::Attach(wl_keyboard* keyboard) {
  Release();
  m_keyboard = keyboard;
  if (m_keyboard) wl_keyboard_add_listener(m_keyboard, &keyboard_listener, this);
}

void KeyboardInput::Release() {
  if (!m_keyboard) return;
  if (wl_keyboard_get_version(m_keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(m_keyboard);
  } else {
    wl_keyboard_destroy(m_keyboard);
  }
  m_keyboard = nullptr;
  m_focus = 0;
}

// The pointers are reset because Key and Modifiers take a null m_state to mean that there is no
// usable keymap.
void KeyboardInput::DropKeymap() {
  if (m_state) xkb_state_unref(m_state);
  if (m_keymap) xkb_keymap_unref(m_keymap);
  m_state = nullptr;
  m_keymap = nullptr;
}

// Owns `fd` and closes it on every path. The old keymap goes first, so a refused one leaves no
// keys rather than outdated ones.
void KeyboardInput::Keymap(uint32_t format, int fd, uint32_t size) {
  DropKeymap();
  // A size of 0 must stop here, since size - 1 below would wrap round to 4294967295. Exactly
  // 4194304 bytes still pass.
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !m_context || size == 0 || size > MAX_KEYMAP) {
    close(fd);
    return;
  }
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  if (text == MAP_FAILED) return;
  // The text ends with a NUL inside `size`; a map without one is read only up to `size`.
  m_keymap = xkb_keymap_new_from_buffer(m_context, static_cast<const char*>(text), size - 1,
                                        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (m_keymap) m_state = xkb_state_new(m_keymap);
}

// Keeps the window's id rather than its pointer, so a window destroyed while focused is simply not
// found by Key. A surface not in the table gives 0.
void KeyboardInput::Enter(wl_surface* surface) {
  NativeWindow* window = m_windows.FindBySurface(surface);
  m_focus = window ? window->Id() : 0;
}

void KeyboardInput::Leave() {
  m_focus = 0;
}

void KeyboardInput::Key(uint32_t key, uint32_t state) {
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED || !m_state) return;
  NativeWindow* window = m_windows.Find(m_focus);
  if (!window) return;
  // The symbol depends on the modifiers and layout last passed to Modifiers. Evdev code 30, for
  // example, is looked up as 38.
  const int32_t code = toolkit_key(xkb_state_key_get_one_sym(m_state, key + XKB_KEYCODE_OFFSET));
  // A popup gets the dismissal instead of a key message, never both.
  if (code == KEY_ESCAPE && window->IsPopup()) {
    ports::Send(window->Settings().eventPort, Message(M_POPUP_DISMISSED));
    return;
  }
  if (code == 0) return;
  Message m(M_KEY_DOWN);
  m.AddInt32("key", code);
  ports::Send(window->Settings().eventPort, std::move(m));
}

void KeyboardInput::Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                              uint32_t group) {
  // The compositor sends one layout number, passed as the locked layout with the other two at 0.
  if (m_state) xkb_state_update_mask(m_state, depressed, latched, locked, 0, 0, group);
}

}  // namespace os::wayland
