// Monitors: the parts of the screen that a display system shows on one physical screen each, as
// the display knows them now, and the watchers that hear when they change.
#pragma once

#include <mutex>
#include <vector>

#include "core/geometry.h"
#include "core/os_string.h"

namespace os {

struct MonitorInfo {
  // The display system's name for it (an X RandR monitor, "head-N" for a Xinerama head, a Wayland
  // output's name; "screen" for a screen that is one monitor). Unique among the monitors of one
  // display at a time; a monitor keeps its name while it changes size or place.
  String name;
  // Screen coordinates, inclusive edges.
  Rect frame;

  bool operator==(const MonitorInfo&) const = default;
};

// The ports to tell when the monitors change. Thread-safe; Post sends from the caller's thread.
class MonitorWatchers {
 public:
  // From now on, every change posts a message with `code` (no fields) to `port`; a port that has
  // gone is dropped at the next change.
  void Add(int port, int code);
  void Post();

 private:
  struct Watcher {
    int port;
    int code;
  };
  std::mutex m_lock;
  std::vector<Watcher> m_watchers;
};

// The monitor of `monitors` that holds the larger part of `frame`; when none holds any of it, the
// one whose middle is nearest to the frame's. Null for an empty list.
const MonitorInfo* monitor_holding(const std::vector<MonitorInfo>& monitors, const Rect& frame);

}  // namespace os
