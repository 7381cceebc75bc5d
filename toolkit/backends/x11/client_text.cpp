// Decoding of client text properties into valid, single-line UTF-8.
#include "backends/x11/client_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace os::x11 {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Appends one code point, unless the text would outgrow MAX_TEXT_BYTES; false once it is full.
bool append(std::string& text, char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) c = ' ';
  char buffer[4];
  size_t n;
  if (c < 0x80) {
    buffer[0] = static_cast<char>(c);
    n = 1;
  } else if (c < 0x800) {
    buffer[0] = static_cast<char>(0xC0 | (c >> 6));
    buffer[1] = static_cast<char>(0x80 | (c & 0x3F));
    n = 2;
  } else if (c < 0x10000) {
    buffer[0] = static_cast<char>(0xE0 | (c >> 12));
    buffer[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    buffer[2] = static_cast<char>(0x80 | (c & 0x3F));
    n = 3;
  } else {
    buffer[0] = static_cast<char>(0xF0 | (c >> 18));
    buffer[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    buffer[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    buffer[3] = static_cast<char>(0x80 | (c & 0x3F));
    n = 4;
  }
  if (text.size() + n > MAX_TEXT_BYTES) return false;
  text.append(buffer, n);
  return true;
}

std::string_view first_item(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

// Decodes the sequence at `bytes[i]`; gives the code point and advances `i` past it, or gives
// U+FFFD and advances by one byte when the sequence is malformed.
char32_t decode(std::string_view bytes, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(bytes[k]); };
  const uint8_t lead = byte(i);
  if (lead < 0x80) return bytes[i++];
  size_t length;
  char32_t c, minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return REPLACEMENT;
  }
  if (bytes.size() - i < length) {
    ++i;
    return REPLACEMENT;
  }
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return REPLACEMENT;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return REPLACEMENT;
  }
  i += length;
  return c;
}

// Feeds code points to `text` until it is full; false once it is.
bool feed_latin1(std::string& text, std::string_view bytes) {
  for (char b : bytes) {
    if (!append(text, static_cast<uint8_t>(b))) return false;
  }
  return true;
}

bool feed_utf8(std::string& text, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (!append(text, decode(bytes, i))) return false;
  }
  return true;
}

// The length of the ISO 2022 escape sequence at `bytes[at]` (ESC, intermediate bytes, a final
// byte), or 0 when it is malformed.
size_t escape_length(std::string_view bytes, size_t at) {
  size_t end = at + 1;
  while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x2F) ++end;
  if (end >= bytes.size() || bytes[end] < 0x30 || bytes[end] > 0x7E) return 0;
  return end + 1 - at;
}

}  // namespace

std::string utf8_text(std::string_view bytes) {
  std::string text;
  feed_utf8(text, first_item(bytes));
  return text;
}

std::string latin1_text(std::string_view bytes) {
  std::string text;
  feed_latin1(text, first_item(bytes));
  return text;
}

std::string compound_text(std::string_view bytes) {
  bytes = first_item(bytes);
  constexpr std::string_view UTF8_BEGIN = "\x1b%G", UTF8_END = "\x1b%@";
  // The designations of the initial state, ASCII and the right half of ISO 8859-1, change
  // nothing.
  constexpr std::string_view KEPT[] = {"\x1b(B", "\x1b-A"};
  std::string text;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t escape = bytes.find('\x1b', at);
    if (!feed_latin1(text, bytes.substr(at, escape - at)) || escape == std::string_view::npos) {
      break;
    }
    const std::string_view sequence = bytes.substr(escape, escape_length(bytes, escape));
    if (sequence == UTF8_BEGIN) {
      const size_t begin = escape + sequence.size();
      const size_t end = bytes.find(UTF8_END, begin);
      if (!feed_utf8(text, bytes.substr(begin, end - begin)) || end == std::string_view::npos) {
        break;
      }
      at = end + UTF8_END.size();
    } else if (std::find(std::begin(KEPT), std::end(KEPT), sequence) != std::end(KEPT)) {
      at = escape + sequence.size();
    } else {
      break;  // another character set, or no valid sequence at all
    }
  }
  return text;
}

std::optional<std::string> property_text(const Atoms& atoms, xcb_atom_t type,
                                         std::string_view bytes) {
  if (type == XCB_ATOM_NONE) return std::nullopt;
  if (type == atoms.UTF8_STRING) return utf8_text(bytes);
  if (type == atoms.STRING) return latin1_text(bytes);
  if (type == atoms.COMPOUND_TEXT) return compound_text(bytes);
  return std::nullopt;
}

}  // namespace os::x11
