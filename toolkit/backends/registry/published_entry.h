// PublishedEntry: one window's entry in the "os/Window/" registry as its backend publishes it: a
// registration when it is made, updates as it changes, an unregistration at the end.
//
// Registrations and updates go out merged (remote_events::PublishMerged): while one still waits in
// a receiver's queue, a change only brings that one up to date, so a receiver holds at most one
// queued notification of the window at a time and always reads its latest state.
//
// A registration that reached no monitor (a program subscribes while it builds its first window,
// which may be after the backend saw the window) is not taken as heard: Reannounce registers the
// window again with its latest entry, and no update or unregistration goes out before, since a
// receiver would not know the window.
//
// Every notification goes out as a notice (core/wake_hold.h): on a reader thread that holds
// wake-ups, one that follows a receiver's last take within a frame waits for the frame's end.
//
// Threads: not thread-safe; a backend calls it from the one thread that follows its windows.
#pragma once

#include "platform/remote_events.h"
#include "platform/window_notification.h"

namespace os::registry {

class PublishedEntry {
 public:
  // Publishes the registration of `entry`.
  explicit PublishedEntry(const RegistryEntry& entry);
  PublishedEntry(const PublishedEntry&) = delete;
  PublishedEntry& operator=(const PublishedEntry&) = delete;

  // Takes `entry` as the window's latest and publishes an update, once the registration was heard.
  // `iconChanged` says whether the entry's icon handle is new; without one the update carries none.
  void Update(const RegistryEntry& entry, bool iconChanged);
  // Publishes the registration again if it reached no monitor before.
  void Reannounce();
  // Publishes the unregistration, if the registration was heard.
  void Unregister();

  const RegistryEntry& Entry() const { return m_entry; }
  // The registration that greets a late monitor (remote_events::Greet). From then on the window
  // counts as heard, so that Reannounce does not register it with that monitor a second time.
  Message Greeting();

 private:
  void Register();

  RegistryEntry m_entry;
  bool m_heard = false;
  remote_events::MergeSlots m_waiting;
};

}  // namespace os::registry
