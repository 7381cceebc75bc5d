// ListedClient: a client window while the window registry lists it. It owns the window's port
// and publishes the window's notifications (registry/listed_window.h): "id" is the X window id
// in hex ("0x1a00004"), "target" the port's number, "application" the WM_CLASS class.
#pragma once

#include <xcb/xcb.h>

#include <memory>

#include "backends/registry/listed_window.h"
#include "backends/x11/registry/client_port.h"
#include "backends/x11/registry/client_view.h"

namespace os::x11 {

class ClientRequests;

class ListedClient {
 public:
  // Opens the window's port and publishes its registration.
  ListedClient(std::shared_ptr<ClientRequests> requests, xcb_window_t window,
               const ClientView& view);
  // Closes the port and withdraws the icon's handle; publishes nothing.
  ~ListedClient();
  ListedClient(const ListedClient&) = delete;
  ListedClient& operator=(const ListedClient&) = delete;

  // Publishes an update when what the window shows changed.
  void Show(const ClientView& view) { m_window.Show(view); }
  // Publishes the registration again if it reached no monitor before.
  void Reannounce() { m_window.Reannounce(); }
  // The registration that tells a newcomer the window as it is now.
  Message Greeting() { return m_window.Greeting(); }
  // Publishes the unregistration, if the registration was heard.
  void Unregister() { m_window.Unregister(); }

  int Port() const { return m_port.Number(); }

 private:
  ClientPort m_port;
  registry::ListedWindow m_window;
};

}  // namespace os::x11
