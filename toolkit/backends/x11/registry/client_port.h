// ClientPort: the message port that stands for one client window while the registry lists it
// (its number is the "target" of the window's notifications). Messages sent to it become window
// requests (client_requests.h); the port closes with the ClientPort, and later sends fail. The
// icon geometry requests say where senders show the window (registry/icon_targets.h): the window
// gets the rectangle that counts as _NET_WM_ICON_GEOMETRY whenever that changes, and loses it as
// the port closes (the window is no longer listed, or the registry goes with the process).
#pragma once

#include <xcb/xcb.h>

#include <memory>

namespace os::x11 {

class ClientRequests;
class RequestSink;

class ClientPort {
 public:
  ClientPort(std::shared_ptr<ClientRequests> requests, xcb_window_t window);
  ~ClientPort();
  ClientPort(const ClientPort&) = delete;
  ClientPort& operator=(const ClientPort&) = delete;

  int Number() const { return m_port; }

 private:
  std::shared_ptr<RequestSink> m_sink;
  int m_port;
};

}  // namespace os::x11
