// Decoding of client text into valid, single-line, bounded UTF-8.
#include "backends/registry/window_text.h"

#include <cstdint>

namespace os::registry {

// The encoded bytes are built in a local buffer first and appended together, so a refused
// character leaves the text unchanged and never half written.
bool append_code_point(std::string& text, char32_t c) {
  // This runs before the length is chosen, so a control character from U+0080 to U+009F takes one
  // byte as a space, not two.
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
    // U+20AC, for example, becomes E2 82 AC.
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

namespace {

// Decodes the sequence at `bytes[i]`; gives the code point and advances `i` past it, or gives
// U+FFFD and advances by one byte when the sequence is malformed.
char32_t decode(std::string_view bytes, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(bytes[k]); };
  const uint8_t lead = byte(i);
  if (lead < 0x80) return bytes[i++];
  size_t length;
  // The minimum is the smallest code point that needs this length; the check after the loop uses
  // it to refuse overlong forms, such as C0 AF, which decodes to 0x2F, below 0x80.
  char32_t c, minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return REPLACEMENT_CHARACTER;
  }
  if (bytes.size() - i < length) {
    ++i;
    return REPLACEMENT_CHARACTER;
  }
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Skipping only the lead byte lets the byte that broke the sequence be decoded afresh: E2 41
      // gives U+FFFD, then "A".
      ++i;
      return REPLACEMENT_CHARACTER;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return REPLACEMENT_CHARACTER;
  }
  i += length;
  return c;
}

std::string_view first_item(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

}  // namespace

bool append_utf8(std::string& text, std::string_view bytes) {
  // The loop needs no increment, because decode moves the index by at least one byte on every
  // path.
  for (size_t i = 0; i < bytes.size();) {
    if (!append_code_point(text, decode(bytes, i))) return false;
  }
  return true;
}

bool append_latin1(std::string& text, std::string_view bytes) {
  for (char b : bytes) {
    // Without the cast, a signed char such as E9 would widen to 0xFFFFFFE9 instead of U+00E9.
    if (!append_code_point(text, static_cast<uint8_t>(b))) return false;
  }
  return true;
}

// Judges by how far decode advances, not by what it returns: the well-formed bytes EF BF BD also
// give U+FFFD, but advance by three. An empty item counts as well-formed.
bool is_utf8(std::string_view bytes) {
  const std::string_view item = first_item(bytes);
  for (size_t i = 0; i < item.size();) {
    const size_t start = i;
    decode(item, i);
    // Only a malformed sequence takes a single byte that is not ASCII.
    if (i == start + 1 && static_cast<uint8_t>(item[start]) >= 0x80) return false;
  }
  return true;
}

std::string utf8_text(std::string_view bytes) {
  std::string text;
  // The result is ignored because text cut at the limit is still a valid title.
  append_utf8(text, first_item(bytes));
  return text;
}

std::string latin1_text(std::string_view bytes) {
  std::string text;
  append_latin1(text, first_item(bytes));
  return text;
}

}  // namespace os::registry
