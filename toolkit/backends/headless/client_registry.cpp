// The headless window registry: a list of entries and the notifications their changes publish.
#include "backends/headless/client_registry.h"

#include <algorithm>

#include "platform/remote_events.h"

namespace os::headless {
namespace {

void Publish(const Message& notification) {
  remote_events::Publish(WINDOW_REGISTRY_EVENT, notification);
}

}  // namespace

std::vector<RegistryEntry>::iterator ClientRegistry::Locate(const String& id) {
  return std::find_if(m_entries.begin(), m_entries.end(),
                      [&id](const RegistryEntry& e) { return e.id == id; });
}

status_t ClientRegistry::Register(const RegistryEntry& window) {
  if (Locate(window.id) != m_entries.end()) return ERR_INVALID;
  m_entries.push_back(window);
  Publish(MakeRegisteredNotification(window));
  return OK;
}

status_t ClientRegistry::Update(const RegistryEntry& window) {
  auto it = Locate(window.id);
  if (it == m_entries.end()) return ERR_NOT_FOUND;
  const bool iconChanged = it->iconHandle != window.iconHandle;
  *it = window;
  Publish(MakeUpdatedNotification(window, iconChanged));
  return OK;
}

status_t ClientRegistry::Unregister(const String& id) {
  auto it = Locate(id);
  if (it == m_entries.end()) return ERR_NOT_FOUND;
  m_entries.erase(it);
  Publish(MakeUnregisteredNotification(id));
  return OK;
}

int ClientRegistry::MinimizeOn(uint32_t desktopMask) {
  int changed = 0;
  for (RegistryEntry& e : m_entries) {
    if (e.minimized || (static_cast<uint32_t>(e.desktopMask) & desktopMask) == 0) continue;
    e.minimized = true;
    Publish(MakeUpdatedNotification(e, false));
    ++changed;
  }
  return changed;
}

status_t ClientRegistry::Activate(const String& id) {
  auto it = Locate(id);
  if (it == m_entries.end()) return ERR_NOT_FOUND;
  if (it->active) return OK;
  Deactivate();
  it->active = true;
  it->urgent = false;
  Publish(MakeUpdatedNotification(*it, false));
  return OK;
}

void ClientRegistry::Deactivate() {
  for (RegistryEntry& e : m_entries) {
    if (!e.active) continue;
    e.active = false;
    Publish(MakeUpdatedNotification(e, false));
  }
}

std::optional<RegistryEntry> ClientRegistry::Find(const String& id) const {
  for (const RegistryEntry& e : m_entries) {
    if (e.id == id) return e;
  }
  return std::nullopt;
}

}  // namespace os::headless
