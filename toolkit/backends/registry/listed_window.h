// ListedWindow: a foreign window while a backend's window registry lists it. It remembers what it
// last published and publishes the "os/Window/" notifications (platform/window_notification.h)
// that tell others about it: a registration when it is made, an update when the title, desktop
// mask, minimized, active or urgent state, the allowed actions or the icon changed, an
// unregistration at the end. The
// icon goes out as the handle of a shared bitmap that it owns, sent only when the icon is new or
// changed.
//
// Publishing goes through PublishedEntry, which merges notifications under a storm and holds
// back what no receiver could know yet.
//
// Threads: not thread-safe; a backend calls it from the one thread that follows its windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/registry/published_entry.h"
#include "backends/registry/shared_icon.h"
#include "images/icon_pixels.h"
#include "platform/window_notification.h"

namespace os::registry {

// What the registry shows of a window.
struct WindowView {
  std::string title;  // empty: the window goes by its application's name
  std::string application;
  int64_t desktopMask = 0;
  bool minimized = false;
  bool active = false;                          // the window has the input focus
  bool urgent = false;                          // the window asks for attention
  int64_t allowedActions = WINDOW_ACTIONS_ALL;  // WINDOW_ACTION_* bits of the requests it takes
  std::shared_ptr<const IconPixels> icon;       // null: the window has no icon
  std::vector<std::string> monitors;            // the monitors it shows on; empty: unknown
};

class ListedWindow {
 public:
  // Publishes the registration of the window with key `id` whose requests go to `port` (a port
  // that the caller owns and keeps open while the window is listed).
  ListedWindow(const String& id, int port, const WindowView& view);
  // Withdraws the icon's handle; publishes nothing.
  ~ListedWindow();
  ListedWindow(const ListedWindow&) = delete;
  ListedWindow& operator=(const ListedWindow&) = delete;

  // Publishes an update when what the window shows changed (once the registration was heard).
  // An icon that goes away is replaced by a transparent one, so that no stale icon stays on
  // show. The application is taken along, but a change of it alone is not announced.
  void Show(const WindowView& view);
  // Publishes the registration again if it reached no monitor before.
  void Reannounce();
  // Publishes the unregistration, if the registration was heard.
  void Unregister();
  // The registration that greets a late monitor with the window as it is now
  // (PublishedEntry::Greeting).
  Message Greeting();

 private:
  // True when the icon differs from the one shown; replaces the shared bitmap then and puts its
  // handle into `entry`.
  bool TakeIcon(const std::shared_ptr<const IconPixels>& icon, RegistryEntry& entry);

  std::shared_ptr<const IconPixels> m_iconShown;
  std::unique_ptr<SharedIcon> m_bitmap;
  std::unique_ptr<PublishedEntry> m_published;
};

}  // namespace os::registry
