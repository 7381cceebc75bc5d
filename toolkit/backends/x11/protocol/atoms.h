// The X atoms the backend uses, declared once in one table and interned together at start-up.
#pragma once

#include <xcb/xcb.h>

namespace os::x11 {

// X(name): every atom the backend speaks, interned by its own name.
// Predefined atoms (STRING, WM_NAME ...) are in it too: interning one by name gives its number,
// and a table of client properties can then name every atom alike.
#define OS_X11_ATOMS(X)                \
  X(ATOM)                              \
  X(CARDINAL)                          \
  X(WINDOW)                            \
  X(STRING)                            \
  X(UTF8_STRING)                       \
  X(COMPOUND_TEXT)                     \
  X(WM_NAME)                           \
  X(WM_CLASS)                          \
  X(WM_HINTS)                          \
  X(WM_PROTOCOLS)                      \
  X(WM_DELETE_WINDOW)                  \
  X(WM_CHANGE_STATE)                   \
  X(WM_STATE)                          \
  X(WM_TRANSIENT_FOR)                  \
  X(MANAGER)                           \
  X(_NET_ACTIVE_WINDOW)                \
  X(_NET_CLOSE_WINDOW)                 \
  X(_NET_WM_ICON)                      \
  X(_NET_WM_ICON_GEOMETRY)             \
  X(_NET_SUPPORTING_WM_CHECK)          \
  X(_NET_SUPPORTED)                    \
  X(_NET_REQUEST_FRAME_EXTENTS)        \
  X(_NET_FRAME_EXTENTS)                \
  X(_NET_CURRENT_DESKTOP)              \
  X(_NET_NUMBER_OF_DESKTOPS)           \
  X(_NET_CLIENT_LIST)                  \
  X(_NET_WM_NAME)                      \
  X(_NET_WM_VISIBLE_NAME)              \
  X(_NET_WM_ALLOWED_ACTIONS)           \
  X(_NET_WM_ACTION_MINIMIZE)           \
  X(_NET_WM_ACTION_CLOSE)              \
  X(_NET_WM_PID)                       \
  X(_NET_WM_DESKTOP)                   \
  X(_NET_WM_STATE)                     \
  X(_NET_WM_STATE_SKIP_TASKBAR)        \
  X(_NET_WM_STATE_SKIP_PAGER)          \
  X(_NET_WM_STATE_STICKY)              \
  X(_NET_WM_STATE_HIDDEN)              \
  X(_NET_WM_STATE_DEMANDS_ATTENTION)   \
  X(_NET_WM_WINDOW_TYPE)               \
  X(_NET_WM_WINDOW_TYPE_NORMAL)        \
  X(_NET_WM_WINDOW_TYPE_DESKTOP)       \
  X(_NET_WM_WINDOW_TYPE_DOCK)          \
  X(_NET_WM_WINDOW_TYPE_TOOLBAR)       \
  X(_NET_WM_WINDOW_TYPE_MENU)          \
  X(_NET_WM_WINDOW_TYPE_UTILITY)       \
  X(_NET_WM_WINDOW_TYPE_SPLASH)        \
  X(_NET_WM_WINDOW_TYPE_DIALOG)        \
  X(_NET_WM_WINDOW_TYPE_DROPDOWN_MENU) \
  X(_NET_WM_WINDOW_TYPE_POPUP_MENU)    \
  X(_NET_WM_WINDOW_TYPE_TOOLTIP)       \
  X(_NET_WM_WINDOW_TYPE_NOTIFICATION)  \
  X(_NET_WM_WINDOW_TYPE_COMBO)         \
  X(_NET_WM_WINDOW_TYPE_DND)           \
  X(_NET_WM_STRUT)                     \
  X(_NET_WM_STRUT_PARTIAL)             \
  X(_OS_TOOLKIT_SYNC)                  \
  X(_OS_TOOLKIT_SYNC_DONE)             \
  X(_OS_TOOLKIT_WAKE)

struct Atoms {
#define OS_X11_ATOM_FIELD(name) xcb_atom_t name = XCB_ATOM_NONE;
  OS_X11_ATOMS(OS_X11_ATOM_FIELD)
#undef OS_X11_ATOM_FIELD

  // Interns every atom with one round trip for the lot; atoms the server refuses stay NONE.
  static Atoms Intern(xcb_connection_t* connection);
};

}  // namespace os::x11
