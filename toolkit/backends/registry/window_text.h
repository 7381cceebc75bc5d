// Text that clients give about their windows (titles, application names) as valid single-line
// UTF-8 of bounded length, whatever bytes the client sent.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace os::registry {

// Longest text kept, in bytes of UTF-8; longer text is cut at a character's boundary.
inline constexpr size_t MAX_TEXT_BYTES = 4096;

// What stands for a character that cannot be decoded.
inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Appends one code point (a control character as a space), unless the text would outgrow
// MAX_TEXT_BYTES; false then. `c` must be a Unicode scalar value.
bool append_code_point(std::string& text, char32_t c);
// Append the decoded bytes to `text` until it holds MAX_TEXT_BYTES; false once it is full.
// Every byte that does not begin a well-formed UTF-8 sequence (stray continuation bytes, overlong
// forms, surrogates, code points beyond U+10FFFF, sequences cut short) becomes U+FFFD, and
// control characters become spaces, so that a title is always one line of text.
bool append_utf8(std::string& text, std::string_view bytes);
// The same for ISO 8859-1 text, one character a byte.
bool append_latin1(std::string& text, std::string_view bytes);

// Whether the bytes up to the first NUL are well-formed UTF-8 throughout.
bool is_utf8(std::string_view bytes);

// The bytes up to the first NUL (X text lists separate their items with it; a C string ends
// there), decoded by the rules above.
std::string utf8_text(std::string_view bytes);
std::string latin1_text(std::string_view bytes);

}  // namespace os::registry
