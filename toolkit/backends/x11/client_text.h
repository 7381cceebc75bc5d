// Text of client window properties (titles, class names) as valid UTF-8, whatever bytes the
// client put there.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "backends/x11/atoms.h"

namespace os::x11 {

// Longest text kept, in bytes of UTF-8; longer text is cut at a character's boundary.
inline constexpr size_t MAX_TEXT_BYTES = 4096;

// The text up to the first NUL (X text lists separate their items with it), as valid UTF-8:
// every byte that does not begin a well-formed sequence (stray continuation bytes, overlong
// forms, surrogates, code points beyond U+10FFFF, sequences cut short) becomes U+FFFD, and
// control characters become spaces, so that a title is always one line of text.
std::string utf8_text(std::string_view bytes);
// ICCCM STRING text, which is ISO 8859-1, with the same rules.
std::string latin1_text(std::string_view bytes);
// ICCCM COMPOUND_TEXT: ISO 8859-1 in its initial state, with UTF-8 in the extended segments
// (ESC % G ... ESC % @) that Xlib writes for characters beyond it. Text in any other character
// set would need a converter of its own: decoding stops there, and what came before is kept
// (clients that use other charsets set _NET_WM_NAME as well).
std::string compound_text(std::string_view bytes);
// The text of a property by its type: UTF8_STRING, STRING or COMPOUND_TEXT; other types give
// nothing.
std::optional<std::string> property_text(const Atoms& atoms, xcb_atom_t type,
                                         std::string_view bytes);

}  // namespace os::x11
