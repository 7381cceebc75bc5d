// EventReader: the backend's one thread that reads the Wayland connection. It waits (poll) on
// the connection, a wake-up eventfd and the sync socket, reads and dispatches the compositor's
// events under the connection's lock, and handles each dispatch inside an error boundary: only a
// broken connection is fatal. An idle reader blocks and wakes for nothing.
#pragma once

#include <atomic>
#include <thread>

namespace os::wayland {

class SyncSocket;
class WlConnection;

class EventReader {
 public:
  // `sync` may be null (no sync socket asked for).
  EventReader(WlConnection& connection, SyncSocket* sync);
  // Stops the thread (see Stop).
  ~EventReader();
  EventReader(const EventReader&) = delete;
  EventReader& operator=(const EventReader&) = delete;

  void Start();
  // Wakes the reader and waits for it to end: no timeouts.
  void Stop();

 private:
  void Run();
  // Prepares the read, dispatching what is queued already; under the lock.
  void Prepare();
  void Dispatch();

  WlConnection& m_connection;
  SyncSocket* const m_sync;
  std::atomic<bool> m_stopping{false};
  std::thread m_thread;
};

}  // namespace os::wayland
