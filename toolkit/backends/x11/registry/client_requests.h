// ClientRequests: the window requests that the ports of client windows take
// (platform/window_requests.h), turned into the EWMH and ICCCM client messages a window manager
// carries out:
//   WINDOW_REQUEST_RAISE     -> _NET_ACTIVE_WINDOW, source indication 2 (a pager or taskbar,
//                               which window managers obey), current time
//   WINDOW_REQUEST_MINIMIZE  -> WM_CHANGE_STATE IconicState
//   WINDOW_REQUEST_CLOSE     -> _NET_CLOSE_WINDOW, source indication 2
// Other codes are ignored. The icon geometry is the client window's _NET_WM_ICON_GEOMETRY, which
// SetIconGeometry writes (the port works out which rectangle, client_port.h). Shared by every
// client port of a display; both run on the sender's thread, send under the connection's lock and
// never wait for a reply. Send flushes at once; SetIconGeometry, which comes for many windows at
// a time, flushes at the end of the sender's post batch (core/post_batch.h), or at once without.
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <mutex>
#include <optional>

#include "backends/x11/protocol/atoms.h"
#include "core/device_scale.h"
#include "core/geometry.h"

namespace os::x11 {

class XConnection;

class ClientRequests {
 public:
  // `scale` gives the screen's scale now, by which a rectangle becomes root coordinates.
  ClientRequests(XConnection& x, const Atoms& atoms, std::function<DeviceScale()> scale);
  ClientRequests(const ClientRequests&) = delete;
  ClientRequests& operator=(const ClientRequests&) = delete;

  // Sends the request for `code` about `window`.
  void Send(xcb_window_t window, int code);
  // Sets `window`'s _NET_WM_ICON_GEOMETRY to `rect` (screen coordinates, logical pixels) in root
  // coordinates, or deletes it for none. A window that is gone gets nothing (the error is one the
  // reader does not report).
  void SetIconGeometry(xcb_window_t window, const std::optional<Rect>& rect);
  // Sends what has been asked for.
  void Flush();
  // Cuts the link to the connection before it goes, once what has been asked for is sent: a
  // sender that still holds a port's sink then sends nothing. Waits for a Send in progress.
  void Detach();

 private:
  std::mutex m_lock;
  XConnection* m_x;
  const Atoms m_atoms;
  const std::function<DeviceScale()> m_scale;
};

}  // namespace os::x11
