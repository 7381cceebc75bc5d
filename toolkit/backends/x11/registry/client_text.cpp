// Decoding of client text properties by their X type.
#include "backends/x11/registry/client_text.h"

#include "backends/registry/window_text.h"
#include "backends/x11/registry/compound_text.h"

namespace os::x11 {

// The checks run in order and the first matching type picks the decoder; the bytes themselves are
// never used to guess an encoding.
std::optional<std::string> property_text(const Atoms& atoms, xcb_atom_t type,
                                         std::string_view bytes) {
  // Tested first, so an atom that is itself XCB_ATOM_NONE cannot match an absent property.
  if (type == XCB_ATOM_NONE) return std::nullopt;
  if (type == atoms.UTF8_STRING) return registry::utf8_text(bytes);
  if (type == atoms.STRING) return registry::latin1_text(bytes);
  if (type == atoms.COMPOUND_TEXT) return compound_text(bytes);
  return std::nullopt;
}

}  // namespace os::x11
