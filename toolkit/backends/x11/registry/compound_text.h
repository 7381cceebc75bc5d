// ICCCM COMPOUND_TEXT, as older X programs (xterm among them) store titles that are not
// ISO 8859-1: ISO 2022 text whose escape sequences designate the character set of the left (GL,
// bytes 0x20 to 0x7F) and the right half (GR, 0xA0 to 0xFF), decoded into valid, single-line
// UTF-8 (registry/window_text.h).
//
// Known sets: ASCII and the JIS X 0201 halves; the right halves of ISO 8859-1 to -16; the
// two-byte sets GB 2312, JIS X 0208 (and 0212) and KS C 5601 in either half; UTF-8 segments
// (ESC % G ... ESC % @, which Xlib writes for characters no set covers) and extended segments
// whose encoding iconv knows by name. The tables of the national sets come from iconv. Text in a
// set that is not known, a byte that its set does not have and a malformed escape sequence each
// become U+FFFD, so a title is never silently blank. The text ends at the first NUL.
//
// Threads: any; nothing is shared between calls.
#pragma once

#include <string>
#include <string_view>

namespace os::x11 {

std::string compound_text(std::string_view bytes);

}  // namespace os::x11
