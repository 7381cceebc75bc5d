// EventReader: the backend's one thread that reads the Wayland connection. It waits (poll) on
// the connection, a wake-up eventfd and the other sources' descriptors (polled_source.h), reads
// and dispatches the compositor's
// events under the connection's lock, and handles each dispatch inside an error boundary: only a
// broken connection is fatal. Registry notifications that follow a looper's last ones within a
// frame cross to it together at the frame's end (core/wake_hold.h): only then does the wait have
// a timeout. An idle reader blocks and wakes for nothing.
#pragma once

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace os::wayland {

class PolledSource;
class WlConnection;

class EventReader {
 public:
  explicit EventReader(WlConnection& connection);
  // Stops the thread (see Stop).
  ~EventReader();
  EventReader(const EventReader&) = delete;
  EventReader& operator=(const EventReader&) = delete;

  void Start();
  // Waits on `source` too from now on; it must outlive the reader. Under the connection's lock.
  void Add(PolledSource* source);
  // Wakes the reader and waits for it to end: no timeouts.
  void Stop();

 private:
  void Run();
  // Prepares the read, dispatching what is queued already, flushes (`full`: the socket is full)
  // and lists the other sources' descriptors in m_others; takes the lock.
  void Prepare(bool& full);
  // Handles the events read, in one batch of posts; under the lock.
  void Dispatch();

  WlConnection& m_connection;
  // Under the connection's lock.
  std::vector<PolledSource*> m_sources;
  // The reader's own: the descriptors of m_sources it waits on now, kept from one wait to the next.
  std::vector<std::pair<int, PolledSource*>> m_others;
  std::atomic<bool> m_stopping{false};
  std::thread m_thread;
};

}  // namespace os::wayland
