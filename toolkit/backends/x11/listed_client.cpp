// Publishing a listed client's registration, updates and unregistration.
#include "backends/x11/listed_client.h"

#include <cstdio>

#include "platform/remote_events.h"

namespace os::x11 {
namespace {

String hex_id(xcb_window_t window) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%x", static_cast<unsigned>(window));
  return String(text);
}

// Stands for an icon that went away: a receiver imports it like any other and shows nothing.
std::shared_ptr<const Icon> transparent_icon() {
  static const auto icon = std::make_shared<const Icon>(
      Icon{int(WANTED_ICON_SIDE), int(WANTED_ICON_SIDE),
           std::vector<uint32_t>(WANTED_ICON_SIDE * WANTED_ICON_SIDE, 0)});
  return icon;
}

bool same_icon(const std::shared_ptr<const Icon>& a, const std::shared_ptr<const Icon>& b) {
  return a == b || (a && b && *a == *b);
}

int publish(const Message& notification) {
  return remote_events::Publish(WINDOW_REGISTRY_EVENT, notification);
}

}  // namespace

ListedClient::ListedClient(std::shared_ptr<ClientRequests> requests, xcb_window_t window,
                           const ClientView& view)
    : m_port(std::move(requests), window) {
  m_entry.id = hex_id(window);
  m_entry.target = m_port.Number();
  m_entry.application = view.application;
  m_entry.title = view.title;
  m_entry.desktopMask = view.desktopMask;
  m_entry.minimized = view.minimized;
  TakeIcon(view.icon);
  Register();
}

ListedClient::~ListedClient() = default;

bool ListedClient::TakeIcon(const std::shared_ptr<const Icon>& icon) {
  // A window that never had an icon needs no transparent one either.
  if (same_icon(icon, m_iconShown)) return false;
  const std::shared_ptr<const Icon> shown = icon ? icon : transparent_icon();
  if (same_icon(shown, m_iconShown)) return false;
  // Should the new bitmap fail, the old one stays in force.
  m_bitmap = std::make_unique<SharedIcon>(*shown);
  m_iconShown = shown;
  m_entry.iconHandle = m_bitmap->Handle();
  return true;
}

void ListedClient::Register() {
  m_heard = publish(MakeRegisteredNotification(m_entry)) > 0;
}

void ListedClient::Show(const ClientView& view) {
  const bool iconChanged = TakeIcon(view.icon);
  const bool changed = iconChanged || view.title != m_entry.title.str() ||
                       view.desktopMask != m_entry.desktopMask ||
                       view.minimized != m_entry.minimized;
  m_entry.application = view.application;
  if (!changed) return;
  m_entry.title = view.title;
  m_entry.desktopMask = view.desktopMask;
  m_entry.minimized = view.minimized;
  // Nobody knows the window yet: Reannounce registers it with what it shows by then.
  if (!m_heard) return;
  // The handle goes out only with a new icon: a receiver imports the icon whenever it is there.
  RegistryEntry update = m_entry;
  if (!iconChanged) update.iconHandle = -1;
  publish(MakeUpdatedNotification(update, iconChanged));
}

void ListedClient::Reannounce() {
  if (!m_heard) Register();
}

void ListedClient::Unregister() {
  if (m_heard) publish(MakeUnregisteredNotification(m_entry.id));
  m_heard = false;
}

}  // namespace os::x11
