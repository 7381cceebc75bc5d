// os::X11Display: the toolkit's display on an X server, through xcb, under any EWMH window
// manager (or none).
//
// Threads: one reader thread blocks on the connection and posts each event as a message to the
// event port of the window it concerns; every Display method may be called from any thread.
// An idle display wakes for nothing: no polling and no timers.
//
// Windows: a WND_DOCK window becomes an EWMH dock (_NET_WM_WINDOW_TYPE_DOCK, a strut for the
// screen edge it lies along, skip taskbar and pager); a desktop mask of 0xffffffff puts a window
// on every desktop (_NET_WM_DESKTOP 0xffffffff). No window takes the keyboard focus (input hint
// false): the toolkit's focus is its own. WM_DELETE_WINDOW posts M_QUIT to the window's port.
// Popups are override-redirect, grab pointer and keyboard while shown, and post
// M_POPUP_DISMISSED on a press outside them or Escape.
//
// Scale: every window paints at the screen's scale (screen_scale.h: Xft.dpi over 96, or
// OS_DISPLAY_SCALE), fractional ones included. The toolkit's geometry is logical; the display
// turns frames into device pixels (window_hints.h: far edges where the logical ones lie, so a
// strip along the bottom keeps to the screen's edge), reserves struts in device pixels, and
// gives pointer positions, exposed areas and the screen's size in logical pixels. A change of the
// resource moves and sizes every window anew and posts M_SCALE_CHANGED, then M_SCREEN_CHANGED
// and the active desktop's M_DESKTOP_ACTIVATED, as for a new screen size.
//
// Pointer buttons arrive as display.h names them (X buttons 1, 2 and 3 are left, middle and
// right); X buttons 4 to 7 are wheel steps, posted as M_WHEEL_MOVED. M_MOUSE_MOVED's "buttons"
// is a mask with bit (b - 1) set while toolkit button b is held.
//
// Sync request, for tests and tools: a ClientMessage of type _OS_TOOLKIT_SYNC, format 32, sent to
// any window of this display (a client sends it with an empty event mask, which delivers it to the
// window's creator) with data32[0] = a cookie of the asker's choosing and data32[1] = a window of
// the asker. The display answers once it has handled everything the server sent before the
// request; every reply to what the window registry read for those events, and to the reads those
// replies set off in turn (later batches of new clients, icons read on), has arrived and been
// published (the reader waits for its reply markers, event_reader.h); every looper of the process
// has worked off its queue, notifications and work put off on a work timer included, and painted
// (os::Looper::SyncAll, on a thread of its own); and a round trip has brought what was presented
// to the server. Then it sends a ClientMessage of type _OS_TOOLKIT_SYNC_DONE to the asker's
// window: data32[0] = the cookie, data32[1] = 1 when the loopers drained, 0 when that timed out.
// The Wayland backend's sync means the same (wayland/sync_socket.h). What the server sends after
// the request is not waited for: a window manager that goes on changing what it has already
// listed (openbox focuses a thousand new windows one by one for seconds after listing them) sets
// off new work. Under a stream of changes that never pauses, the answer waits for a lull.
//
// Without an EWMH window manager at start-up (no check window naming itself) the display says so
// in one line on stderr; the registry lists nothing until one starts and lists its clients.
//
// Window registry: the display publishes the registry's notifications
// (platform/window_notification.h) for the client windows a taskbar lists, bridged from the
// window manager's _NET_CLIENT_LIST and the clients' EWMH and ICCCM properties (client_registry.h
// says which and how). Each listed client has a port of its own, its notifications' "target",
// which takes the window requests of platform/window_requests.h and passes them on to the window
// manager (client_requests.h). Icons travel as shared bitmaps ("icon_handle"), valid until the
// client's icon changes again or the client goes. Registrations made before anyone monitored the
// event are published again when a (non-popup) window of the display is shown.
//
// Dock role: ClaimDock takes the ICCCM manager selection _OS_DOCK_S<screen number> with a window
// of its own (a server timestamp, not CurrentTime), asks a previous owner to leave only when told
// to replace it, waits until that owner's window is destroyed, and announces itself with MANAGER
// on the root. Losing the selection later runs the claim's callback; LeaveDock waits until the
// window manager has caught up with the program's requests (dock_selection.h).
//
// Failures: the constructor throws os::errno_exception "cannot open X display '<name>': <why>".
// A connection that breaks later ends the process with one line on stderr,
// "<program>: lost the connection to X display '<name>' (<why>)", and exit status 1.
#pragma once

#include <memory>
#include <string>

#include "display/display.h"

namespace os {

class X11Display : public Display {
 public:
  // `name` as for xcb_connect; null uses $DISPLAY. `output`: the one monitor the program shows
  // on, whose dock role it claims alone (_OS_DOCK_S<screen>_<output>); empty for the screen's.
  explicit X11Display(const char* name = nullptr, const std::string& output = {});
  ~X11Display() override;
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  // Every desktop has the screen's size.
  IPoint ScreenSize(int desktop) override;
  int CurrentDesktop() override;
  int DesktopCount() override;
  void MinimizeAll() override;
  bool HasRegistrar() override;
  // The manager selection _OS_DOCK_S<screen number> (dock_selection.h).
  DockClaim ClaimDock(bool replace, std::function<void()> lost) override;
  void LeaveDock() override;
  std::vector<MonitorInfo> Monitors() override;

  // The id is the X window's.
  NativeWindowId CreateWindow(const NativeWindowSettings& settings) override;
  void SetFrame(NativeWindowId id, const Rect& frame) override;
  void SetVisible(NativeWindowId id, bool visible) override;
  void DestroyWindow(NativeWindowId id) override;
  void Present(NativeWindowId id, const Surface& surface, const Rect& area) override;
  double WindowScale(NativeWindowId id) override;

  // True when the server offers MIT-SHM segments passed as descriptors; windows then present
  // through them (one whose segment the server refuses falls back to plain requests).
  bool UsesSharedMemory() const;

 private:
  struct Private;
  std::unique_ptr<Private> m;
};

}  // namespace os
