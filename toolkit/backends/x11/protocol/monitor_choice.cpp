// Choosing between RandR's monitors, the Xinerama heads and the whole screen.
#include "backends/x11/protocol/monitor_choice.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace os::x11 {
namespace {

// Every head's middle lies on a monitor.
bool covers_every_head(const std::vector<MonitorInfo>& monitors, const std::vector<Rect>& heads) {
  return std::all_of(heads.begin(), heads.end(), [&](const Rect& head) {
    // A pixel's place: the middle of an even side lies between two pixels.
    const Point middle(std::floor((head.left + head.right) / 2),
                       std::floor((head.top + head.bottom) / 2));
    return std::any_of(monitors.begin(), monitors.end(),
                       [&](const MonitorInfo& m) { return m.frame.DoIntersect(middle); });
  });
}

}  // namespace

std::vector<MonitorInfo> choose_monitors(std::vector<MonitorInfo> randr, std::vector<Rect> heads,
                                         IPoint screen) {
  if (!randr.empty() && covers_every_head(randr, heads)) return randr;
  if (heads.empty()) {
    return {MonitorInfo{"screen", Rect(0, 0, float(screen.x - 1), float(screen.y - 1))}};
  }
  std::vector<MonitorInfo> named;
  for (size_t i = 0; i < heads.size(); ++i) {
    named.push_back({"head-" + std::to_string(i), heads[i]});
  }
  return named;
}

}  // namespace os::x11
