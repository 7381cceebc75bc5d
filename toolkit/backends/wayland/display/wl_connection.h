// WlConnection: the backend's one connection to a Wayland compositor, the lock that orders every
// use of it, and the rule that a broken connection ends the process.
//
// Threads: libwayland sends requests from any thread, but a proxy's listener must be in place
// before its events are dispatched, and the backend's state is shared by the window threads and
// the reader. So every request sequence and every dispatch runs under Lock().
#pragma once

#include <wayland-client.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>

namespace os::wayland {

class WlConnection {
 public:
  // Connects to `name` (null: $WAYLAND_DISPLAY). Throws os::errno_exception with the text
  // "cannot connect to Wayland display '<name>': <reason>" when that fails.
  explicit WlConnection(const char* name);
  ~WlConnection();
  WlConnection(const WlConnection&) = delete;
  WlConnection& operator=(const WlConnection&) = delete;

  wl_display* get() const { return m_display; }
  const std::string& Name() const { return m_name; }
  std::mutex& Lock() { return m_lock; }

  // A batch of waiting sends between two flushes of the reader: each writes a few requests of
  // some 30 bytes, so a batch stays well inside libwayland's 4 KiB buffer.
  static constexpr size_t SENDS_PER_FLUSH = 16;

  // Sends what is buffered (a full socket is left to the reader, woken to wait until it drains);
  // ends the process when the connection has broken. Under Lock().
  void Flush();
  // For requests that can wait and come by the hundred in a burst of windows (each window's
  // rectangle for the window manager). libwayland 1.21 ends the connection when a request finds
  // both its 4 KiB buffer and the socket full, so while a flush has found the socket full, such
  // requests wait: `send` writes them, at once and flushed while there is room, else on the
  // reader once the socket has drained. A `key` already waiting is not queued again: its waiting
  // `send` is to write the state of the time it runs. Under Lock().
  void SendWhenRoom(const void* key, std::function<void()> send);
  // The reader's flush, under Lock(): once the socket has drained, the waiting sends run, a batch
  // between flushes, until the socket is full again or none waits. False while it is full.
  bool FlushWaiting();
  // Wakes the reader thread from its wait (an eventfd it waits on along with the connection).
  void Wake();
  int WakeFd() const { return m_wake; }
  // Waits until the compositor has handled every request sent so far, dispatching the events
  // that arrive meanwhile. Only before the reader thread starts.
  void RoundTrip();
  // One line on stderr naming the display and the reason, then exit status 1 at once: other
  // threads may be inside libwayland, so no destructors run.
  [[noreturn]] void Lost() const;

 private:
  std::string m_name;
  wl_display* m_display = nullptr;
  int m_wake = -1;
  std::mutex m_lock;
  // Under m_lock: a flush found the socket full, and the reader has not yet emptied the buffer.
  bool m_full = false;
  struct Waiting {
    const void* key;
    std::function<void()> send;
  };
  std::deque<Waiting> m_waiting;
  std::unordered_set<const void*> m_waitingKeys;
};

}  // namespace os::wayland
