// Decoding of client text properties by their X type.
#include "backends/x11/client_text.h"

#include <algorithm>
#include <iterator>

#include "backends/registry/window_text.h"

namespace os::x11 {
namespace {

// The length of the ISO 2022 escape sequence at `bytes[at]` (ESC, intermediate bytes, a final
// byte), or 0 when it is malformed.
size_t escape_length(std::string_view bytes, size_t at) {
  size_t end = at + 1;
  while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x2F) ++end;
  if (end >= bytes.size() || bytes[end] < 0x30 || bytes[end] > 0x7E) return 0;
  return end + 1 - at;
}

}  // namespace

std::string compound_text(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\0'));
  constexpr std::string_view UTF8_BEGIN = "\x1b%G", UTF8_END = "\x1b%@";
  // The designations of the initial state, ASCII and the right half of ISO 8859-1, change
  // nothing.
  constexpr std::string_view KEPT[] = {"\x1b(B", "\x1b-A"};
  std::string text;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t escape = bytes.find('\x1b', at);
    if (!registry::append_latin1(text, bytes.substr(at, escape - at)) ||
        escape == std::string_view::npos) {
      break;
    }
    const std::string_view sequence = bytes.substr(escape, escape_length(bytes, escape));
    if (sequence == UTF8_BEGIN) {
      const size_t begin = escape + sequence.size();
      const size_t end = bytes.find(UTF8_END, begin);
      if (!registry::append_utf8(text, bytes.substr(begin, end - begin)) ||
          end == std::string_view::npos) {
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
  if (type == atoms.UTF8_STRING) return registry::utf8_text(bytes);
  if (type == atoms.STRING) return registry::latin1_text(bytes);
  if (type == atoms.COMPOUND_TEXT) return compound_text(bytes);
  return std::nullopt;
}

}  // namespace os::x11
