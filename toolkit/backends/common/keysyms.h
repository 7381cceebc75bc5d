// Keysyms, as X11 and xkbcommon number them alike, in the toolkit's terms (display/display.h).
#pragma once

#include <cstdint>

namespace os {

// A keysym as the "key" of M_KEY_DOWN: one of the named KEY_ values (Escape, Return and Enter, the
// arrows up and down, Home, End, also on the keypad), or the code point of a Latin-1 character;
// 0 for keys the toolkit does not name.
int32_t toolkit_key(uint32_t keysym);

}  // namespace os
