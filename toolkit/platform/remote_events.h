// os::remote_events: the process's broker of named remote events and the handlers monitoring them.
//
// Whatever stands for an event's source (the window registry of a display backend, a test)
// publishes a notification under the event's name; every monitor of that name receives a copy, with
// the monitor's own code as the message code, on the loop of the monitoring handler's looper.
// Handlers are addressed through messengers, so a monitor whose handler has been deleted is
// skipped.
//
// All functions are thread-safe. Deliveries happen under the broker's lock, so once RemoveMonitor
// has returned its monitor receives nothing more.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/message.h"
#include "core/messenger.h"
#include "core/os_string.h"
#include "core/pending_message.h"

namespace os::remote_events {

// Sends a copy of `notification` to every monitor of `name`; returns how many monitors it reached.
int Publish(const String& name, const Message& notification);

// The notifications of one source (one window of a registry) that may still be merged: for each
// monitor, the one that waits in its queue, if any. Owned by the source; used under the broker's
// lock only.
class MergeSlots {
 private:
  friend int PublishMerged(const String&, const Message&, MergeSlots&,
                           const std::function<void(Message&, const Message&)>&);
  std::unordered_map<int, std::shared_ptr<PendingMessage>> m_waiting;  // by monitor id
};

// Like Publish, for a source whose state may change faster than its monitors read: where the
// source's previous notification still waits in a monitor's queue, `merge(waiting, newer)` brings
// that one up to date instead of queueing another. So a source costs each monitor at most one
// queued notification at a time, however fast it changes, and the monitor reads its latest state.
// Counts merged deliveries as reached.
int PublishMerged(const String& name, const Message& notification, MergeSlots& slots,
                  const std::function<void(Message&, const Message&)>& merge);

// A source that can tell a newcomer what it has said so far (a registry: the windows listed now)
// greets each monitor added to its event: AddMonitor holds the new monitor back from every
// notification and then, on the adding thread and outside the broker's lock, calls `greet` with
// its id; the source, under the lock it publishes under, answers with Greet. So a monitor added
// late hears the state as it is and then every change after it, none twice and none before the
// state. One greeter per name; SetGreeter returns a handle for RemoveGreeter, which the source
// calls before it goes. Without a greeter a monitor hears what is published from its addition on.
int SetGreeter(const String& name, std::function<void(int monitorId)> greet);
void RemoveGreeter(int handle);
// Delivers `notifications` to one monitor that waits for its greeting, which then hears every
// later notification; a monitor that is gone or greeted already is left alone.
void Greet(int monitorId, const std::vector<Message>& notifications);

// Adds a monitor and returns its id (positive, never reused). Used by os::Event.
int AddMonitor(const String& name, const Messenger& target, int code);
// Removes a monitor; an unknown id is ignored.
void RemoveMonitor(int id);
// Number of monitors of `name`, reachable or not.
int CountMonitors(const String& name);

}  // namespace os::remote_events
