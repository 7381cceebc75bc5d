// MonitorList: the X screen's monitors as last read, shared by the display (which tells its
// windows and Monitors()) and the window registry (which tells on which monitor each client is).
// read_monitors reads them: RandR 1.5's active monitors (xrandr --listmonitors; a server may also
// have them made by xrandr --setmonitor) and the Xinerama heads, and keeps what choose_monitors
// (monitor_choice.h) picks of them.
//
// Threads: the list is thread-safe; read_monitors runs its steps where `afterReplies` puts them.
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <mutex>
#include <vector>

#include "backends/x11/protocol/reply_steps.h"
#include "core/geometry.h"
#include "display/monitor.h"

namespace os::x11 {

// Which descriptions of its monitors the server gives.
struct MonitorSources {
  bool randr15 = false;  // RandR 1.5's monitors
  bool xinerama = false;
};

class MonitorList {
 public:
  std::vector<MonitorInfo> Get() const;
  // True when the list differs from the one it replaces.
  bool Set(std::vector<MonitorInfo> monitors);
  // What the server gives; set once, before the reader starts.
  void UseSources(MonitorSources sources) { m_sources = sources; }
  MonitorSources Sources() const { return m_sources; }

 private:
  MonitorSources m_sources;
  mutable std::mutex m_lock;
  std::vector<MonitorInfo> m_monitors;
};

// Asks for the monitors from `sources` and gives them to `done` once the replies have come, each
// step queued through `afterReplies`, so that nothing waits for the server; with a step runner
// that runs a step at once, the reads wait for their replies instead.
void read_monitors(xcb_connection_t* c, xcb_window_t root, MonitorSources sources, IPoint screen,
                   const ReplySteps& afterReplies,
                   std::function<void(std::vector<MonitorInfo>)> done);

}  // namespace os::x11
