// ClientRequests: the window requests that the ports of client windows take
// (platform/window_requests.h), turned into the EWMH and ICCCM client messages a window manager
// carries out:
//   WINDOW_REQUEST_RAISE     -> _NET_ACTIVE_WINDOW, source indication 2 (a pager or taskbar,
//                               which window managers obey), current time
//   WINDOW_REQUEST_MINIMIZE  -> WM_CHANGE_STATE IconicState
//   WINDOW_REQUEST_CLOSE     -> _NET_CLOSE_WINDOW, source indication 2
// Other codes are ignored. Shared by every client port of a display; Send runs on the sender's
// thread, sends and flushes under the connection's lock and never waits for a reply.
#pragma once

#include <xcb/xcb.h>

#include <mutex>

#include "backends/x11/protocol/atoms.h"

namespace os::x11 {

class XConnection;

class ClientRequests {
 public:
  ClientRequests(XConnection& x, const Atoms& atoms);
  ClientRequests(const ClientRequests&) = delete;
  ClientRequests& operator=(const ClientRequests&) = delete;

  // Sends the request for `code` about `window`.
  void Send(xcb_window_t window, int code);
  // Cuts the link to the connection before it goes: a sender that still holds a port's sink
  // then sends nothing. Waits for a Send in progress.
  void Detach();

 private:
  std::mutex m_lock;
  XConnection* m_x;
  const Atoms m_atoms;
};

}  // namespace os::x11
