// os::headless::ClientRegistry: the headless screen's window registry of client windows. Each
// entry publishes its changes under the remote event "os/Window/" through the same merging
// publisher as the real backends' registries (backends/registry/published_entry.h).
//
// Not thread-safe: HeadlessDisplay guards it with its lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "backends/registry/published_entry.h"
#include "core/status.h"
#include "platform/window_notification.h"

namespace os::headless {

class ClientRegistry {
 public:
  // ERR_INVALID when the id is registered already; nothing is published then.
  status_t Register(const RegistryEntry& window);
  // Replaces the entry with the same id and publishes an update, whose "icon_changed" tells whether
  // the icon handle changed (the update carries the handle only then). ERR_NOT_FOUND for an id that
  // is not registered.
  status_t Update(const RegistryEntry& window);
  status_t Unregister(const String& id);
  // Minimizes every window that is not minimized yet and whose desktop mask shares a bit with
  // `desktopMask`, publishing an update for each; returns how many changed.
  int MinimizeOn(uint32_t desktopMask);
  // Gives the window the focus, as a window manager does: the window that had it loses "active",
  // the new one gains it and stops asking for attention, each change published as an update.
  // ERR_NOT_FOUND (and no change) for an id that is not registered.
  status_t Activate(const String& id);
  // No window has the focus any more (the focus went to the desktop or to an unlisted window).
  void Deactivate();
  // Registers again every window whose registration reached no monitor (a program's first window
  // shows: it monitors the registry by then).
  void Reannounce();

  std::optional<RegistryEntry> Find(const String& id) const;
  // In the order of registration.
  std::vector<RegistryEntry> Entries() const;

 private:
  using Entry = std::unique_ptr<registry::PublishedEntry>;
  std::vector<Entry>::iterator Locate(const String& id);

  std::vector<Entry> m_entries;
};

}  // namespace os::headless
