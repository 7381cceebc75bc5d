// WlConnection: the backend's one connection to a Wayland compositor, the lock that orders every
// use of it, and the rule that a broken connection ends the process.
//
// Threads: libwayland sends requests from any thread, but a proxy's listener must be in place
// before its events are dispatched, and the backend's state is shared by the window threads and
// the reader. So every request sequence and every dispatch runs under Lock().
#pragma once

#include <wayland-client.h>

#include <mutex>
#include <string>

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

  // Sends what is buffered (a full socket buffer is left to the reader, woken to wait until it
  // drains); ends the process when the connection has broken.
  void Flush();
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
};

}  // namespace os::wayland
