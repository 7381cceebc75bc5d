// Monitor watchers, and which monitor a window belongs to.
#include "display/monitor.h"

#include <algorithm>

#include "core/message.h"
#include "core/ports.h"
#include "core/status.h"

namespace os {
namespace {

// Pixels of the overlap of two inclusive rectangles, 0 when they do not meet.
double overlap(const Rect& a, const Rect& b) {
  // Edges are inclusive, hence the + 1: 0..99 and 50..149 share 99 - 50 + 1 = 50, while the
  // adjacent 0..99 and 100..199 share 0.
  const double w = std::min(a.right, b.right) - std::max(a.left, b.left) + 1;
  const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1;
  // Both are tested, as two negative extents would multiply to a positive area.
  return w > 0 && h > 0 ? w * h : 0;
}

// Four times the squared distance of the middles, since the edge sums aren't halved; that's enough
// for comparing.
double middle_distance(const Rect& a, const Rect& b) {
  const double dx = (a.left + a.right) - (b.left + b.right);
  const double dy = (a.top + a.bottom) - (b.top + b.bottom);
  return dx * dx + dy * dy;
}

}  // namespace

void MonitorWatchers::Add(int port, int code) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_watchers.push_back({port, code});
}

void MonitorWatchers::Post() {
  std::lock_guard<std::mutex> hold(m_lock);
  // A watcher whose port doesn't accept the message is dropped for good.
  std::erase_if(m_watchers,
                [](const Watcher& w) { return ports::Send(w.port, Message(w.code)) != OK; });
}

// Points into `monitors`, so it's valid only as long as that vector is unchanged; null only when
// it's empty.
const MonitorInfo* monitor_holding(const std::vector<MonitorInfo>& monitors, const Rect& frame) {
  const MonitorInfo* best = nullptr;
  double bestArea = 0;
  for (const MonitorInfo& m : monitors) {
    const double area = overlap(m.frame, frame);
    // Strictly greater: on equal areas the earlier monitor wins, and one without overlap is never
    // chosen here.
    if (area > bestArea) {
      best = &m;
      bestArea = area;
    }
  }
  if (best != nullptr || monitors.empty()) return best;
  // The frame lies off every monitor: the nearest middle decides.
  return &*std::min_element(
      monitors.begin(), monitors.end(), [&](const MonitorInfo& a, const MonitorInfo& b) {
        return middle_distance(a.frame, frame) < middle_distance(b.frame, frame);
      });
}

}  // namespace os
