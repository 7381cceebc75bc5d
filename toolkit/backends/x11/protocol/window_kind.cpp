// The rules for the windows a taskbar lists and iconifies.
#include "backends/x11/protocol/window_kind.h"

#include <algorithm>
#include <iterator>

namespace os::x11 {

// Decides whether a window belongs on a taskbar from property lists that may be absent.
// is_taskbar_window first rules out windows with a real parent, then takes the type from
// known_type and looks for the skip state with has_atom. An absent list counts as holding nothing,
// so a window with neither property is listed.
bool has_atom(const std::optional<std::vector<uint32_t>>& atoms, xcb_atom_t atom) {
  return atoms && std::find(atoms->begin(), atoms->end(), atom) != atoms->end();
}

xcb_atom_t known_type(const Atoms& a, const std::optional<std::vector<uint32_t>>& types) {
  const xcb_atom_t known[] = {
      a._NET_WM_WINDOW_TYPE_NORMAL,        a._NET_WM_WINDOW_TYPE_DESKTOP,
      a._NET_WM_WINDOW_TYPE_DOCK,          a._NET_WM_WINDOW_TYPE_TOOLBAR,
      a._NET_WM_WINDOW_TYPE_MENU,          a._NET_WM_WINDOW_TYPE_UTILITY,
      a._NET_WM_WINDOW_TYPE_SPLASH,        a._NET_WM_WINDOW_TYPE_DIALOG,
      a._NET_WM_WINDOW_TYPE_DROPDOWN_MENU, a._NET_WM_WINDOW_TYPE_POPUP_MENU,
      a._NET_WM_WINDOW_TYPE_TOOLTIP,       a._NET_WM_WINDOW_TYPE_NOTIFICATION,
      a._NET_WM_WINDOW_TYPE_COMBO,         a._NET_WM_WINDOW_TYPE_DND,
  };
  if (!types) return XCB_ATOM_NONE;
  for (uint32_t type : *types) {
    // An atom the server could not intern stays NONE and must not match a type of value 0.
    if (type != XCB_ATOM_NONE &&
        std::find(std::begin(known), std::end(known), type) != std::end(known)) {
      // The window's order decides, not that of the table: an unknown type followed by DIALOG
      // gives DIALOG, while DOCK followed by NORMAL gives DOCK and keeps the window off the
      // taskbar.
      return type;
    }
  }
  return XCB_ATOM_NONE;
}

bool is_taskbar_window(const Atoms& a, const WindowKind& kind, xcb_window_t window,
                       xcb_window_t root) {
  const xcb_window_t parent = kind.transientFor;
  if (parent != XCB_WINDOW_NONE && parent != root && parent != window) return false;
  const xcb_atom_t type = known_type(a, kind.types);
  const bool shown = type == XCB_ATOM_NONE || type == a._NET_WM_WINDOW_TYPE_NORMAL ||
                     type == a._NET_WM_WINDOW_TYPE_DIALOG;
  return shown && !has_atom(kind.states, a._NET_WM_STATE_SKIP_TASKBAR);
}

}  // namespace os::x11
