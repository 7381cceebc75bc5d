// ListedClient: a client window while the window registry lists it. It owns the window's port
// and the shared bitmap of its icon, remembers what it last published, and publishes the
// "os/Window/" notifications (platform/window_notification.h) that tell others about it:
// "id" is the X window id in hex ("0x1a00004"), "target" the port's number, "application" the
// WM_CLASS class, and "icon_handle" the shared bitmap, sent when the icon is new or changed.
//
// A registration that reached no monitor (a program subscribes to the registry while it builds
// its first window, which may be after the registry saw the window) is not taken as heard:
// Reannounce registers the window again, with what it shows by then, and no update or
// unregistration goes out about it before, since a receiver would not know the window.
#pragma once

#include <xcb/xcb.h>

#include <memory>

#include "backends/x11/client_port.h"
#include "backends/x11/client_view.h"
#include "backends/x11/shared_icon.h"
#include "platform/window_notification.h"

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

  // Publishes an update when the title, desktop mask, minimized state or icon changed (once the
  // registration was heard). An icon that goes away is replaced by a transparent one, so that
  // no stale icon stays on show.
  void Show(const ClientView& view);
  // Publishes the registration again if it reached no monitor before.
  void Reannounce();
  // Publishes the unregistration, if the registration was heard.
  void Unregister();

  int Port() const { return m_port.Number(); }

 private:
  // True when the icon differs from the one shown; replaces the shared bitmap then.
  bool TakeIcon(const std::shared_ptr<const Icon>& icon);
  void Register();

  ClientPort m_port;
  RegistryEntry m_entry;
  std::shared_ptr<const Icon> m_iconShown;
  std::unique_ptr<SharedIcon> m_bitmap;
  bool m_heard = false;
};

}  // namespace os::x11
