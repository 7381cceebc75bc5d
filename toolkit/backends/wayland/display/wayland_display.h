// os::WaylandDisplay: the toolkit's display on a Wayland compositor that has the layer shell
// (wlroots compositors: sway, labwc, river, Wayfire, Hyprland...).
//
// Threads: one reader thread waits on the connection and dispatches the compositor's events,
// which become messages posted to the event port of the window they concern; every Display
// method may be called from any thread. An idle display wakes for nothing: no polling and no
// timers.
//
// Screen and desktops: the screen is the dock's output, in logical pixels: the first output the
// compositor names, or the one named by OS_DISPLAY_OUTPUT ("HEADLESS-1", "DP-2"; when there is
// none of that name, one line on stderr and the first). Wayland gives a client no desktops: there
// is one, number 0, and a change of the output's size reaches windows as M_SCREEN_CHANGED, then
// as desktop 0's M_DESKTOP_ACTIVATED.
//
// Windows: a WND_DOCK window becomes a layer surface on the bottom layer of that output, anchored
// to the screen edge it lies along and both ends of it, with an exclusive zone as deep as the
// strip (a 31-pixel strip along the bottom: anchored bottom, left and right, 31 pixels high,
// exclusive zone 31). Its frame's position on the output is the compositor's to make; the size is
// honoured. A popup becomes an xdg_popup of the window that took the last press (its frame,
// given in screen coordinates, is placed relative to that window's frame), with a grab on the seat
// from that press; the compositor ends it on a press outside it (M_POPUP_DISMISSED), and so does
// Escape. A tooltip is a popup of the window under the pointer, without a grab and with an empty
// input region, so that the pointer passes through it. Any other window becomes an xdg_toplevel
// of its frame's size; the compositor places it, and its close request posts M_QUIT. Pixels
// travel in shared-memory buffers, two per window, only the damaged areas, committed at most once
// a frame (native_window.h).
//
// Scale: geometry is logical, as the compositor's is; each window paints at its surface's scale
// (native_window.h: wl_output.scale as the buffer scale, or the fractional scale with a
// viewport where the compositor offers wp_fractional_scale_manager_v1 and wp_viewporter), and a
// surface that moves to an output of another scale follows it.
//
// Pointer buttons arrive as display.h names them (Linux's BTN_LEFT, BTN_MIDDLE, BTN_RIGHT); wheel
// clicks (or 10 units of continuous motion) are M_WHEEL_MOVED steps. M_MOUSE_MOVED's "buttons"
// is a mask with bit (b - 1) set while toolkit button b is held. Keys go through xkbcommon.
//
// Dock role: one dock per output of a compositor among the programs of this toolkit
// (dock_role.h); ClaimDock with `replace` asks the holder to leave.
//
// Sync request, for tests and tools: OS_DISPLAY_SYNC_SOCKET names a Unix socket path the display
// listens at; sync_socket.h says what a request and its answer are. Requests are taken once the
// program has shown its first window (other than a popup); those sent before wait until then.
//
// Failures: the constructor throws os::errno_exception: "cannot connect to Wayland display
// '<name>': <why>", or "the compositor offers no <what>" for a compositor without
// wl_compositor, wl_shm or the layer shell (zwlr_layer_shell_v1; GNOME's, for one). Without the
// foreign-toplevel manager the display has no window registry (HasRegistrar false) and says so in
// one line on stderr. A connection that breaks later ends the process with one line on stderr,
// "<program>: lost the connection to Wayland display '<name>' (<why>)", and exit status 1.
#pragma once

#include <memory>
#include <string>

#include "display/display.h"

namespace os {

class WaylandDisplay : public Display {
 public:
  // `name` as for wl_display_connect; null uses $WAYLAND_DISPLAY.
  // `output`: the one output the program shows on, whose dock role it claims alone; empty for
  // every output (OS_DISPLAY_OUTPUT names one then, for the screen's size) and the compositor's
  // role.
  explicit WaylandDisplay(const char* name = nullptr, const std::string& output = {});
  ~WaylandDisplay() override;
  WaylandDisplay(const WaylandDisplay&) = delete;
  WaylandDisplay& operator=(const WaylandDisplay&) = delete;

  IPoint ScreenSize(int desktop) override;
  int CurrentDesktop() override;
  int DesktopCount() override;
  void MinimizeAll() override;
  bool HasRegistrar() override;
  // The role of the chosen output's dock on this compositor (dock_role.h).
  DockClaim ClaimDock(bool replace, std::function<void()> lost) override;
  std::vector<MonitorInfo> Monitors() override;

  NativeWindowId CreateWindow(const NativeWindowSettings& settings) override;
  void SetFrame(NativeWindowId id, const Rect& frame) override;
  void SetVisible(NativeWindowId id, bool visible) override;
  void DestroyWindow(NativeWindowId id) override;
  void Present(NativeWindowId id, const Surface& surface, const Rect& area) override;
  double WindowScale(NativeWindowId id) override;

 private:
  struct Private;
  std::unique_ptr<Private> m;
};

}  // namespace os
