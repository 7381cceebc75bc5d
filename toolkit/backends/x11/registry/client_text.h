// Text of client window properties (titles, class names) by their X type, as valid single-line
// UTF-8 (registry/window_text.h), whatever bytes the client put there.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <string_view>

#include "backends/x11/protocol/atoms.h"

namespace os::x11 {

// The text of a property by its type: UTF8_STRING, STRING (ISO 8859-1) or COMPOUND_TEXT
// (compound_text.h); other types give nothing.
std::optional<std::string> property_text(const Atoms& atoms, xcb_atom_t type,
                                         std::string_view bytes);

}  // namespace os::x11
