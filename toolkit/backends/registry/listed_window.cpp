// Publishing a listed window's registration, updates and unregistration.
#include "backends/registry/listed_window.h"

#include "platform/remote_events.h"

namespace os::registry {
namespace {

// Stands for an icon that went away: a receiver imports it like any other and shows nothing.
std::shared_ptr<const IconPixels> transparent_icon() {
  static const auto icon = std::make_shared<const IconPixels>(
      IconPixels{WINDOW_ICON_SIDE, WINDOW_ICON_SIDE,
                 std::vector<uint32_t>(WINDOW_ICON_SIDE * WINDOW_ICON_SIDE, 0)});
  return icon;
}

bool same_icon(const std::shared_ptr<const IconPixels>& a,
               const std::shared_ptr<const IconPixels>& b) {
  return a == b || (a && b && *a == *b);
}

// Everything of the view but the icon, which goes out as a shared bitmap's handle.
void take(RegistryEntry& entry, const WindowView& view) {
  entry.title = view.title;
  entry.application = view.application;
  entry.desktopMask = view.desktopMask;
  entry.minimized = view.minimized;
  entry.active = view.active;
  entry.urgent = view.urgent;
}

// Whether the view differs from the entry in anything a receiver shows (the application is
// not among it).
bool shows_differently(const RegistryEntry& entry, const WindowView& view) {
  return view.title != entry.title.str() || view.desktopMask != entry.desktopMask ||
         view.minimized != entry.minimized || view.active != entry.active ||
         view.urgent != entry.urgent;
}

// Registrations and updates merge into the one that still waits, if any.
int publish_merged(const Message& notification, remote_events::MergeSlots& slots) {
  return remote_events::PublishMerged(WINDOW_REGISTRY_EVENT, notification, slots,
                                      MergeNotifications);
}

}  // namespace

ListedWindow::ListedWindow(const String& id, int port, const WindowView& view) {
  m_entry.id = id;
  m_entry.target = port;
  take(m_entry, view);
  TakeIcon(view.icon);
  Register();
}

ListedWindow::~ListedWindow() = default;

bool ListedWindow::TakeIcon(const std::shared_ptr<const IconPixels>& icon) {
  // A window that never had an icon needs no transparent one either.
  if (same_icon(icon, m_iconShown)) return false;
  const std::shared_ptr<const IconPixels> shown = icon ? icon : transparent_icon();
  if (same_icon(shown, m_iconShown)) return false;
  // Should the new bitmap fail, the old one stays in force.
  m_bitmap = std::make_unique<SharedIcon>(*shown);
  m_iconShown = shown;
  m_entry.iconHandle = m_bitmap->Handle();
  return true;
}

void ListedWindow::Register() {
  m_heard = publish_merged(MakeRegisteredNotification(m_entry), m_waiting) > 0;
}

void ListedWindow::Show(const WindowView& view) {
  const bool iconChanged = TakeIcon(view.icon);
  const bool changed = iconChanged || shows_differently(m_entry, view);
  take(m_entry, view);
  if (!changed) return;
  // Nobody knows the window yet: Reannounce registers it with what it shows by then.
  if (!m_heard) return;
  // The handle goes out only with a new icon: a receiver imports the icon whenever it is there.
  RegistryEntry update = m_entry;
  if (!iconChanged) update.iconHandle = -1;
  publish_merged(MakeUpdatedNotification(update, iconChanged), m_waiting);
}

void ListedWindow::Reannounce() {
  if (!m_heard) Register();
}

void ListedWindow::Unregister() {
  // Queued behind whatever waits, which thus still arrives first.
  if (m_heard)
    remote_events::Publish(WINDOW_REGISTRY_EVENT, MakeUnregisteredNotification(m_entry.id));
  m_heard = false;
}

}  // namespace os::registry
