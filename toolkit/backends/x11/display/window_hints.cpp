// Window manager hints of native windows: geometry, strut and the EWMH and ICCCM properties.
#include "backends/x11/display/window_hints.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "backends/x11/protocol/properties.h"
#include "backends/x11/protocol/wm_values.h"

namespace os::x11 {
namespace {

// ICCCM WM_CLASS as Xlib programs set it: the program's name and the same capitalised.
std::string wm_class() {
  std::string instance = program_invocation_short_name;
  std::string cls = instance;
  if (!cls.empty() && cls[0] >= 'a' && cls[0] <= 'z')
    cls[0] = static_cast<char>(cls[0] - 'a' + 'A');
  return instance + '\0' + cls + '\0';
}

std::string host_name() {
  char name[256] = {};
  if (gethostname(name, sizeof(name) - 1) != 0) return {};
  return name;
}

}  // namespace

Strut dock_strut(const XGeometry& w, IPoint screen) {
  Strut s{};
  const int left = std::max(w.x, 0), right = std::min(w.x + w.width - 1, screen.x - 1);
  const int top = std::max(w.y, 0), bottom = std::min(w.y + w.height - 1, screen.y - 1);
  if (left > right || top > bottom) return s;
  // Order: left, right, top, bottom, then the start and end of each along its edge.
  if (w.width >= w.height) {
    // Twice the middle against the screen height keeps the comparison in integers.
    if (2 * w.y + w.height > screen.y) {
      s = {0, 0, 0, uint32_t(screen.y - top), 0, 0, 0, 0, 0, 0, uint32_t(left), uint32_t(right)};
    } else {
      s = {0, 0, uint32_t(bottom + 1), 0, 0, 0, 0, 0, uint32_t(left), uint32_t(right), 0, 0};
    }
  } else if (2 * w.x + w.width > screen.x) {
    s = {0, uint32_t(screen.x - left), 0, 0, 0, 0, uint32_t(top), uint32_t(bottom), 0, 0, 0, 0};
  } else {
    s = {uint32_t(right + 1), 0, 0, 0, uint32_t(top), uint32_t(bottom), 0, 0, 0, 0, 0, 0};
  }
  return s;
}

void write_window_properties(xcb_connection_t* c, const Atoms& a, xcb_window_t window,
                             const NativeWindowSettings& settings) {
  set_property8(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, settings.title.str());
  set_property8(c, window, a._NET_WM_NAME, a.UTF8_STRING, settings.title.str());
  set_property8(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wm_class());
  set_property8(c, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, host_name());
  set_property32(c, window, a._NET_WM_PID, XCB_ATOM_CARDINAL, {static_cast<uint32_t>(getpid())});
  set_property32(c, window, a.WM_PROTOCOLS, XCB_ATOM_ATOM, {a.WM_DELETE_WINDOW});
  // WM_HINTS: flags InputHint | StateHint, input false (the toolkit keeps its own focus), normal
  // state; the remaining fields are unused.
  set_property32(c, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, {1 | 2, 0, 1, 0, 0, 0, 0, 0, 0});

  const bool dock = (settings.flags & WND_DOCK) != 0;
  const xcb_atom_t type = settings.popup     ? a._NET_WM_WINDOW_TYPE_POPUP_MENU
                          : settings.tooltip ? a._NET_WM_WINDOW_TYPE_TOOLTIP
                          : dock             ? a._NET_WM_WINDOW_TYPE_DOCK
                                             : a._NET_WM_WINDOW_TYPE_NORMAL;
  set_property32(c, window, a._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, {type});

  std::vector<uint32_t> state;
  if (dock) state = {a._NET_WM_STATE_SKIP_TASKBAR, a._NET_WM_STATE_SKIP_PAGER};
  if (settings.desktopMask == ALL_DESKTOPS) {
    state.push_back(a._NET_WM_STATE_STICKY);
    set_property32(c, window, a._NET_WM_DESKTOP, XCB_ATOM_CARDINAL, {EVERY_DESKTOP});
  } else if (settings.desktopMask != 0) {
    // EWMH knows one desktop or all; a window on several shows on the first of them.
    set_property32(c, window, a._NET_WM_DESKTOP, XCB_ATOM_CARDINAL,
                   {static_cast<uint32_t>(__builtin_ctz(settings.desktopMask))});
  }
  set_property32(c, window, a._NET_WM_STATE, XCB_ATOM_ATOM, state);
}

void write_geometry_properties(xcb_connection_t* c, const Atoms& a, xcb_window_t window,
                               const NativeWindowSettings& settings, const XGeometry& g,
                               IPoint screen) {
  // WM_NORMAL_HINTS: user and program position and size, minimum = maximum = the size; the
  // obsolete x, y, width and height fields carry the geometry for old window managers.
  const uint32_t w = static_cast<uint32_t>(g.width), h = static_cast<uint32_t>(g.height);
  set_property32(c, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                 {1 | 2 | 4 | 8 | 16 | 32, static_cast<uint32_t>(g.x), static_cast<uint32_t>(g.y),
                  w, h, w, h, w, h, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  if (!(settings.flags & WND_DOCK) || settings.Unmanaged()) return;
  const Strut strut = dock_strut(g, screen);
  set_property32(c, window, a._NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL,
                 std::vector<uint32_t>(strut.begin(), strut.end()));
  set_property32(c, window, a._NET_WM_STRUT, XCB_ATOM_CARDINAL,
                 std::vector<uint32_t>(strut.begin(), strut.begin() + 4));
}

void configure_window(xcb_connection_t* c, const Atoms& a, xcb_window_t window,
                      const NativeWindowSettings& settings, const XGeometry& g, IPoint screen) {
  // The hints first: a window manager checks a configure request against them.
  write_geometry_properties(c, a, window, settings, g, screen);
  const uint32_t values[] = {static_cast<uint32_t>(g.x), static_cast<uint32_t>(g.y),
                             static_cast<uint32_t>(g.width), static_cast<uint32_t>(g.height)};
  xcb_configure_window(c, window,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       values);
}

void release_strut(xcb_connection_t* c, const Atoms& a, xcb_window_t window,
                   const NativeWindowSettings& settings) {
  if (!(settings.flags & WND_DOCK) || settings.popup) return;
  xcb_delete_property(c, window, a._NET_WM_STRUT_PARTIAL);
  xcb_delete_property(c, window, a._NET_WM_STRUT);
}

}  // namespace os::x11
