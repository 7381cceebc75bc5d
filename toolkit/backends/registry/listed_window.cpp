// Publishing a listed window's registration, updates and unregistration.
#include "backends/registry/listed_window.h"

#include <algorithm>

namespace os::registry {
namespace {

// Stands for an icon that went away: a receiver imports it like any other and shows nothing.
std::shared_ptr<const IconPixels> transparent_icon() {
  static const auto icon = std::make_shared<const IconPixels>(
      IconPixels{WINDOW_ICON_SIDE,
                 WINDOW_ICON_SIDE,
                 std::vector<uint32_t>(WINDOW_ICON_SIDE * WINDOW_ICON_SIDE, 0),
                 {}});
  return icon;
}

bool same_icon(const std::shared_ptr<const IconPixels>& a,
               const std::shared_ptr<const IconPixels>& b) {
  return a == b || (a && b && *a == *b);
}

// A window without a title goes by its application's name, so that its button says something.
const std::string& shown_title(const WindowView& view) {
  return view.title.empty() ? view.application : view.title;
}

// Everything of the view but the icon, which goes out as a shared bitmap's handle.
void take(RegistryEntry& entry, const WindowView& view) {
  entry.title = shown_title(view);
  entry.application = view.application;
  entry.desktopMask = view.desktopMask;
  entry.minimized = view.minimized;
  entry.active = view.active;
  entry.urgent = view.urgent;
  entry.allowedActions = view.allowedActions;
  entry.monitors.assign(view.monitors.begin(), view.monitors.end());
}

bool same_monitors(const RegistryEntry& entry, const WindowView& view) {
  return std::equal(entry.monitors.begin(), entry.monitors.end(), view.monitors.begin(),
                    view.monitors.end(),
                    [](const String& a, const std::string& b) { return a.str() == b; });
}

// Whether the view differs from the entry in anything a receiver shows (the application is
// not among it).
bool shows_differently(const RegistryEntry& entry, const WindowView& view) {
  return shown_title(view) != entry.title.str() || view.desktopMask != entry.desktopMask ||
         view.minimized != entry.minimized || view.active != entry.active ||
         view.urgent != entry.urgent || view.allowedActions != entry.allowedActions ||
         !same_monitors(entry, view);
}

RegistryEntry first_entry(const String& id, int port, const WindowView& view) {
  RegistryEntry entry;
  entry.id = id;
  entry.target = port;
  take(entry, view);
  return entry;
}

}  // namespace

ListedWindow::ListedWindow(const String& id, int port, const WindowView& view) {
  RegistryEntry entry = first_entry(id, port, view);
  TakeIcon(view.icon, entry);
  m_published = std::make_unique<PublishedEntry>(entry);
}

ListedWindow::~ListedWindow() = default;

bool ListedWindow::TakeIcon(const std::shared_ptr<const IconPixels>& icon, RegistryEntry& entry) {
  // A window that never had an icon needs no transparent one either.
  if (same_icon(icon, m_iconShown)) return false;
  const std::shared_ptr<const IconPixels> shown = icon ? icon : transparent_icon();
  if (same_icon(shown, m_iconShown)) return false;
  // Should the new bitmap fail, the old one stays in force.
  m_bitmap = std::make_unique<SharedIcon>(*shown);
  m_iconShown = shown;
  entry.iconHandle = m_bitmap->Handle();
  return true;
}

void ListedWindow::Show(const WindowView& view) {
  RegistryEntry entry = m_published->Entry();
  const bool iconChanged = TakeIcon(view.icon, entry);
  const bool changed = iconChanged || shows_differently(entry, view);
  take(entry, view);
  if (changed) m_published->Update(entry, iconChanged);
}

void ListedWindow::Reannounce() {
  m_published->Reannounce();
}

void ListedWindow::Unregister() {
  m_published->Unregister();
}

Message ListedWindow::Greeting() {
  return m_published->Greeting();
}

}  // namespace os::registry
