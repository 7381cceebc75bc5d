// The headless window registry: a list of published entries.
#include "backends/headless/client_registry.h"

#include <algorithm>

namespace os::headless {

// Keeps the registered windows as owned entries and publishes each change to them. Callers name a
// window by id, which Register keeps unique, so a lookup can stop at its first match. Focus,
// urgency and minimizing are changed by copying an entry's current record, altering the copy and
// handing it to the entry's Update, with false because the icon handle stays the same.
std::vector<ClientRegistry::Entry>::iterator ClientRegistry::Locate(const String& id) {
  return std::find_if(m_entries.begin(), m_entries.end(),
                      [&id](const Entry& e) { return e->Entry().id == id; });
}

status_t ClientRegistry::Register(const RegistryEntry& window) {
  if (Locate(window.id) != m_entries.end()) return ERR_INVALID;
  m_entries.push_back(std::make_unique<registry::PublishedEntry>(window));
  return OK;
}

status_t ClientRegistry::Update(const RegistryEntry& window) {
  auto it = Locate(window.id);
  if (it == m_entries.end()) return ERR_NOT_FOUND;
  (*it)->Update(window, (*it)->Entry().iconHandle != window.iconHandle);
  return OK;
}

// The entry withdraws its registration before erase destroys it; the entries behind it move up,
// which keeps their order.
status_t ClientRegistry::Unregister(const String& id) {
  auto it = Locate(id);
  if (it == m_entries.end()) return ERR_NOT_FOUND;
  (*it)->Unregister();
  m_entries.erase(it);
  return OK;
}

int ClientRegistry::MinimizeOn(uint32_t desktopMask) {
  int changed = 0;
  for (Entry& e : m_entries) {
    RegistryEntry window = e->Entry();
    // One shared bit is enough: a window with mask 6 (desktops 1 and 2) is minimized for a
    // `desktopMask` of 4.
    if (window.minimized || (static_cast<uint32_t>(window.desktopMask) & desktopMask) == 0)
      continue;
    window.minimized = true;
    e->Update(window, false);
    ++changed;
  }
  return changed;
}

status_t ClientRegistry::Activate(const String& id) {
  auto it = Locate(id);
  if (it == m_entries.end()) return ERR_NOT_FOUND;
  if ((*it)->Entry().active) return OK;
  // Runs only once the id is known to exist, so a failed call leaves the focus where it was. The
  // old holder's update goes out before the new one's, so the records never show two active
  // windows. `it` stays valid because Deactivate changes entries in place.
  Deactivate();
  RegistryEntry window = (*it)->Entry();
  window.active = true;
  window.urgent = false;
  (*it)->Update(window, false);
  return OK;
}

void ClientRegistry::Deactivate() {
  for (Entry& e : m_entries) {
    if (!e->Entry().active) continue;
    RegistryEntry window = e->Entry();
    window.active = false;
    e->Update(window, false);
  }
}

void ClientRegistry::Reannounce() {
  for (Entry& e : m_entries) e->Reannounce();
}

std::optional<RegistryEntry> ClientRegistry::Find(const String& id) const {
  for (const Entry& e : m_entries) {
    if (e->Entry().id == id) return e->Entry();
  }
  return std::nullopt;
}

std::vector<RegistryEntry> ClientRegistry::Entries() const {
  std::vector<RegistryEntry> entries;
  entries.reserve(m_entries.size());
  for (const Entry& e : m_entries) entries.push_back(e->Entry());
  return entries;
}

}  // namespace os::headless
