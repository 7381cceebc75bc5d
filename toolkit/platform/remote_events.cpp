// The remote event broker: one process-wide table of monitors, guarded by one mutex.
#include "platform/remote_events.h"

#include <mutex>
#include <vector>

namespace os::remote_events {
namespace {

// Delivers by scanning one table of monitors under a mutex and sending each match a copy stamped
// with its own code. Where a name has a greeter, AddMonitor enters the monitor as waiting,
// releases the lock and calls the greeter, which answers through Greet; until then both publishing
// functions pass the monitor over. Monitor ids and greeter handles come from one counter.
struct Monitor {
  int id;
  String name;
  Messenger target;
  int code;
  bool waitsForGreeting = false;  // hears nothing until its source has greeted it
};

struct Greeter {
  int handle;
  String name;
  std::function<void(int)> greet;
};

struct Broker {
  std::mutex mutex;
  std::vector<Monitor> monitors;
  std::vector<Greeter> greeters;
  // Starts at 1, so that 0 can stand for no monitor, as in os::Event.
  int nextId = 1;
};

// Never destroyed, so that threads still publishing while the process exits find it intact.
Broker& broker() {
  static Broker* instance = new Broker;
  return *instance;
}

}  // namespace

int Publish(const String& name, const Message& notification) {
  Broker& b = broker();
  std::lock_guard lock(b.mutex);
  int reached = 0;
  for (const Monitor& m : b.monitors) {
    if (!(m.name == name) || m.waitsForGreeting) continue;
    Message copy(notification);
    copy.SetCode(m.code);
    if (m.target.SendMessage(&copy) == OK) ++reached;
  }
  return reached;
}

int PublishMerged(const String& name, const Message& notification, MergeSlots& slots,
                  const std::function<void(Message&, const Message&)>& merge) {
  Broker& b = broker();
  std::lock_guard lock(b.mutex);
  int reached = 0;
  for (const Monitor& m : b.monitors) {
    if (!(m.name == name) || m.waitsForGreeting) continue;
    std::shared_ptr<PendingMessage>& waiting = slots.m_waiting[m.id];
    // An empty slot, or a Refresh that returns false, falls through to queueing a new message.
    const bool merged = waiting && waiting->Refresh([&](Message& queued) {
      // The merge may overwrite the whole queued message, so its target token and this monitor's
      // code are put back afterwards.
      const int token = queued.GetTargetToken();
      merge(queued, notification);
      queued.SetCode(m.code);
      queued.SetTargetToken(token);
    });
    if (merged) {
      ++reached;
      continue;
    }
    Message copy(notification);
    copy.SetCode(m.code);
    waiting = std::make_shared<PendingMessage>(std::move(copy));
    if (m.target.SendPending(waiting) == OK) ++reached;
  }
  return reached;
}

int AddMonitor(const String& name, const Messenger& target, int code) {
  Broker& b = broker();
  std::function<void(int)> greet;
  int id = 0;
  {
    // Looking up the greeter and adding the monitor share one lock, so no notification slips in
    // between. The lock ends before greet runs, because Greet takes the same non-recursive mutex.
    std::lock_guard lock(b.mutex);
    id = b.nextId++;
    for (const Greeter& g : b.greeters) {
      if (g.name == name) greet = g.greet;
    }
    b.monitors.push_back({id, name, target, code, bool(greet)});
  }
  if (greet) greet(id);
  return id;
}

int SetGreeter(const String& name, std::function<void(int monitorId)> greet) {
  Broker& b = broker();
  std::lock_guard lock(b.mutex);
  // A replaced greeter's handle goes dead: if 5 gives way to 8, a late RemoveGreeter(5) leaves 8
  // in place.
  std::erase_if(b.greeters, [&](const Greeter& g) { return g.name == name; });
  const int handle = b.nextId++;
  b.greeters.push_back({handle, name, std::move(greet)});
  return handle;
}

void RemoveGreeter(int handle) {
  Broker& b = broker();
  std::lock_guard lock(b.mutex);
  std::erase_if(b.greeters, [&](const Greeter& g) { return g.handle == handle; });
}

void Greet(int monitorId, const std::vector<Message>& notifications) {
  Broker& b = broker();
  std::lock_guard lock(b.mutex);
  for (Monitor& m : b.monitors) {
    if (m.id != monitorId || !m.waitsForGreeting) continue;
    for (const Message& notification : notifications) {
      Message copy(notification);
      copy.SetCode(m.code);
      m.target.SendMessage(&copy);
    }
    // Cleared under the same lock as the deliveries, so later notifications queue behind the
    // greeting.
    m.waitsForGreeting = false;
  }
}

void RemoveMonitor(int id) {
  Broker& b = broker();
  std::lock_guard lock(b.mutex);
  std::erase_if(b.monitors, [id](const Monitor& m) { return m.id == id; });
}

int CountMonitors(const String& name) {
  Broker& b = broker();
  std::lock_guard lock(b.mutex);
  int count = 0;
  for (const Monitor& m : b.monitors) count += m.name == name ? 1 : 0;
  return count;
}

}  // namespace os::remote_events
