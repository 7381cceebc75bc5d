// Publishing one registry entry's registration, merged updates and unregistration.
#include "backends/registry/published_entry.h"

#include "core/wake_hold.h"

namespace os::registry {
namespace {

// Registrations and updates merge into the one that still waits, if any.
int publish_merged(const Message& notification, remote_events::MergeSlots& slots) {
  const WakeHold::Notices notices;
  return remote_events::PublishMerged(WINDOW_REGISTRY_EVENT, notification, slots,
                                      MergeNotifications);
}

}  // namespace

PublishedEntry::PublishedEntry(const RegistryEntry& entry) : m_entry(entry) {
  Register();
}

void PublishedEntry::Register() {
  m_heard = publish_merged(MakeRegisteredNotification(m_entry), m_waiting) > 0;
}

void PublishedEntry::Update(const RegistryEntry& entry, bool iconChanged) {
  m_entry = entry;
  // Nobody knows the window yet: Reannounce registers it with what it shows by then.
  if (!m_heard) return;
  // The handle goes out only with a new icon: a receiver imports the icon whenever it is there.
  RegistryEntry update = m_entry;
  if (!iconChanged) update.iconHandle = -1;
  publish_merged(MakeUpdatedNotification(update, iconChanged), m_waiting);
}

Message PublishedEntry::Greeting() {
  m_heard = true;
  return MakeRegisteredNotification(m_entry);
}

void PublishedEntry::Reannounce() {
  if (!m_heard) Register();
}

void PublishedEntry::Unregister() {
  // Queued behind whatever waits, which thus still arrives first.
  if (m_heard) {
    const WakeHold::Notices notices;
    remote_events::Publish(WINDOW_REGISTRY_EVENT, MakeUnregisteredNotification(m_entry.id));
  }
  m_heard = false;
}

}  // namespace os::registry
