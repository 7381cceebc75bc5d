// MonitorList: the X screen's monitors as last read, shared by the display (which tells its
// windows and Monitors()) and the window registry (which tells on which monitor each client is).
// read_monitors reads them: RandR 1.5's active monitors (xrandr --listmonitors; a server may also
// have them made by xrandr --setmonitor), else the whole screen as one monitor named "screen".
//
// Threads: the list is thread-safe; read_monitors runs its steps where `afterReplies` puts them.
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <mutex>
#include <vector>

#include "core/geometry.h"
#include "display/monitor.h"

namespace os::x11 {

class MonitorList {
 public:
  std::vector<MonitorInfo> Get() const;
  // True when the list differs from the one it replaces.
  bool Set(std::vector<MonitorInfo> monitors);
  // Whether the server has RandR 1.5's monitors; set once, before the reader starts.
  void UseRandr15(bool randr15) { m_randr15 = randr15; }
  bool Randr15() const { return m_randr15; }

 private:
  bool m_randr15 = false;
  mutable std::mutex m_lock;
  std::vector<MonitorInfo> m_monitors;
};

using MonitorSteps = std::function<void(std::function<void()>)>;

// Asks for the monitors (with RandR 1.5 when `randr15`) and gives them to `done` once the
// replies have come, each step queued through `afterReplies`, so that nothing waits for the
// server; with a step runner that runs a step at once, the reads wait for their replies instead.
void read_monitors(xcb_connection_t* c, xcb_window_t root, bool randr15, IPoint screen,
                   const MonitorSteps& afterReplies,
                   std::function<void(std::vector<MonitorInfo>)> done);

}  // namespace os::x11
