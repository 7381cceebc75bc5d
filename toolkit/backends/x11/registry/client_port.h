// ClientPort: the message port that stands for one client window while the registry lists it
// (its number is the "target" of the window's notifications). Messages sent to it become window
// requests (client_requests.h); the port closes with the ClientPort, and later sends fail.
#pragma once

#include <xcb/xcb.h>

#include <memory>

namespace os::x11 {

class ClientRequests;

class ClientPort {
 public:
  ClientPort(std::shared_ptr<ClientRequests> requests, xcb_window_t window);
  ~ClientPort();
  ClientPort(const ClientPort&) = delete;
  ClientPort& operator=(const ClientPort&) = delete;

  int Number() const { return m_port; }

 private:
  int m_port;
};

}  // namespace os::x11
