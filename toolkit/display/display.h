// The display interface: everything the toolkit needs of a display server, implemented once per
// backend (backends/headless for tests, backends/x11 for X servers, backends/wayland for Wayland
// compositors with the layer shell).
//
// A backend reports events by posting messages with the codes below to the event port of the
// window they concern; window loopers consume them. Every method may be called from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/codes.h"
#include "core/geometry.h"
#include "core/os_string.h"
#include "display/monitor.h"
#include "display/mouse_buttons.h"
#include "display/window_flags.h"

namespace os {

class Surface;

using NativeWindowId = uint32_t;  // 0 designates no window

struct NativeWindowSettings {
  String name;
  String title;
  Rect frame;  // screen coordinates, inclusive edges
  uint32_t flags = 0;
  uint32_t desktopMask = 0;  // desktops the window shows on; ALL_DESKTOPS: all
  int eventPort = -1;        // where the backend posts this window's events
  bool popup = false;  // menu popup: no decoration, grabs the pointer, closes on outside press
  // Tooltip: no decoration, kept above other windows, never takes the focus, holds no grab and
  // lets every pointer event through to what lies below it.
  bool tooltip = false;
  // The monitor a dock belongs to (MonitorInfo::name); empty: the display's first. Where a
  // display system places windows by their frame (X11) the frame says it all; where a client
  // cannot place itself (Wayland) this picks the output.
  String monitor;

  // Popups and tooltips are placed by the toolkit itself, past any window manager.
  bool Unmanaged() const { return popup || tooltip; }
};

// Event codes posted by backends. Positions are in window coordinates.
enum DisplayEvent : int {
  M_MOUSE_DOWN = M_TOOLKIT_FIRST + 1,  // "where" Point, "buttons" int32 (the button pressed)
  M_MOUSE_UP,                          // "where" Point, "buttons" int32 (the button released)
  M_MOUSE_MOVED,                       // "where" Point, "buttons" int32 (buttons held)
  M_WHEEL_MOVED,                       // "where" Point, "delta" Point (one unit per wheel step)
  M_EXPOSE,                            // "area" Rect: present again from the backing surface
  M_DESKTOP_ACTIVATED,                 // "desktop" int32, "active" bool
  M_SCREEN_CHANGED,                    // "resolution" IPoint
  M_POPUP_DISMISSED,                   // a popup was closed by an outside press or Escape
  M_KEY_DOWN,                          // "key" int32 (Unicode code point or one of the KEY_ below)
  M_MOUSE_LEFT,                        // the pointer left the window (no fields)
  M_SCALE_CHANGED,                     // "scale" double: device pixels per logical pixel
};

inline constexpr int KEY_ESCAPE = 0x1b;
inline constexpr int KEY_RETURN = 0x0d;
// Keys without a character of their own lie above the last Unicode code point. (Named apart from
// the Linux input codes, whose macros KEY_UP, KEY_HOME and the like a backend may include.)
inline constexpr int KEY_NAV_UP = 0x110001;
inline constexpr int KEY_NAV_DOWN = 0x110002;
inline constexpr int KEY_NAV_HOME = 0x110003;
inline constexpr int KEY_NAV_END = 0x110004;

// How a program asks to hold the dock role of its screen: at most one program at a time holds
// it on one screen, so that two strips never stack (X11: the ICCCM manager selection
// _OS_DOCK_S<screen number>, see x11_display.h).
enum class DockClaim {
  GRANTED,         // this program holds the role now
  HELD_ELSEWHERE,  // another program holds it and was not asked to leave
  HOLDER_STAYED,   // the holder was asked to leave but did not go in time
  // Asked with `replace`, while another program that asked at the same time took the role
  // first: this one counts as replaced by it at once, as it would have been a moment later.
  TAKEN_MEANWHILE,
};

class Display {
 public:
  virtual ~Display() = default;

  // Screen and desktops. `desktop` is a desktop number; ScreenSize of a desktop that does not exist
  // gives the active desktop's size.
  virtual IPoint ScreenSize(int desktop) = 0;
  virtual int CurrentDesktop() = 0;
  virtual int DesktopCount() = 0;
  // Minimizes every normal window of the current desktop.
  virtual void MinimizeAll() = 0;
  // False when the display has no window registry to talk to (the registrar manager fails).
  virtual bool HasRegistrar() = 0;
  // Takes the screen's dock role. With `replace`, a program holding it is asked to leave, and
  // the call waits (boundedly) until it has gone. `lost` runs, on a thread of the display's,
  // when another program takes the role away later; it must not block. Call once, before the
  // dock window is shown, from a thread that is not the display's.
  virtual DockClaim ClaimDock(bool replace, std::function<void()> lost) = 0;
  // As the program that holds the role ends, once its windows are destroyed: waits (boundedly)
  // until the display's other parties have handled what it sent, so that nothing about its
  // windows is still pending when its connection goes.
  virtual void LeaveDock() {}

  // The monitors as they are now, in the display system's order. Never empty while the display
  // has a screen to show on; a display that knows no monitors gives its screen as one.
  virtual std::vector<MonitorInfo> Monitors() = 0;
  // Every later change of Monitors() (a monitor added or removed, moved or resized) posts a
  // message with `code` to `port`.
  void WatchMonitors(int port, int code) { m_monitorWatchers.Add(port, code); }

  // Native windows, created hidden.
  virtual NativeWindowId CreateWindow(const NativeWindowSettings& settings) = 0;
  virtual void SetFrame(NativeWindowId id, const Rect& frame) = 0;
  virtual void SetVisible(NativeWindowId id, bool visible) = 0;
  virtual void DestroyWindow(NativeWindowId id) = 0;
  // Copies `area` (window coordinates) of the window's backing surface to the screen. The surface
  // holds device pixels at its own scale (Surface::Scale), which may lag behind a change of the
  // window's scale until the window has caught up; the area is logical.
  virtual void Present(NativeWindowId id, const Surface& surface, const Rect& area) = 0;
  // How many device pixels a logical pixel of the window takes now (1 for an unknown window).
  // Geometry stays logical; the window paints into a backing surface of this scale. A change
  // reaches the window later as M_SCALE_CHANGED. A popup or tooltip takes the scale of the
  // window it opens from.
  virtual double WindowScale(NativeWindowId id) = 0;

 protected:
  // A backend calls this after every change of what Monitors() gives.
  void PostMonitorsChanged() { m_monitorWatchers.Post(); }

 private:
  MonitorWatchers m_monitorWatchers;
};

// What a program asks of the default backend (its command line). Empty fields take their value
// from the environment.
struct DisplayOptions {
  String server;  // the X display name, as for xcb_connect; empty: $DISPLAY
  // The one monitor (MonitorInfo::name) the program shows on, whose dock role it claims alone;
  // empty: every monitor, and the dock role of the whole screen.
  String output;
};

// The display of the process. Opened on first use: the headless or X11 backend as chosen by
// open_default_display() with the options last set, unless a test has installed one. Throws
// errno_exception (ENODEV) when none is installed and the program links no default backend.
Display& display();
// Installs a display (tests); replaces and destroys the previous one.
void set_display(std::unique_ptr<Display> display);
bool has_display();
// Options for the default display; in force for a display opened after the call.
void set_display_options(const DisplayOptions& options);

// Opens the backend of a real session. Defined by the library that the program links to choose
// its backend (os_default_display); weak, so that tests that install their own display need not
// link it. Called at most once at a time, under display()'s lock: it must not call display().
__attribute__((weak)) std::unique_ptr<Display> open_default_display(const DisplayOptions& options);

// What the program tells its user to do when no display server is named at all (say, how to
// start one); the default backend ends its one-line message with it. Empty until set, which a
// program does before its first window.
void set_missing_display_hint(const String& hint);
String missing_display_hint();

}  // namespace os
