// Choice of the dock's output and its logical size.
#include "backends/wayland/display/output_choice.h"

#include <algorithm>
#include <string>

namespace os::wayland {
namespace {

// Turns what the compositor said about its outputs into logical sizes, places and monitors, and
// picks one output by name. The functions keep no state between calls. logical_size gives (0, 0)
// for an output that cannot be used yet, and output_monitors leaves such outputs out.
int bounded(int v) {
  return std::clamp(v, -MAX_OUTPUT_EXTENT, MAX_OUTPUT_EXTENT);
}

}  // namespace

IPoint logical_size(const OutputInfo& o) {
  if (!o.done) return IPoint(0, 0);
  if (o.logicalWidth > 0 && o.logicalHeight > 0) {
    return IPoint(bounded(o.logicalWidth), bounded(o.logicalHeight));
  }
  if (o.modeWidth <= 0 || o.modeHeight <= 0) return IPoint(0, 0);
  // A scale of 0 or less counts as 1, which also keeps the division below defined.
  const int scale = std::clamp(o.scale, 1, MAX_OUTPUT_EXTENT);
  // Transforms 1, 3, 5 and 7 turn the output a quarter.
  const bool turned = (o.transform & 1) != 0;
  const int w = bounded(turned ? o.modeHeight : o.modeWidth);
  const int h = bounded(turned ? o.modeWidth : o.modeHeight);
  // Rounded up: a side of 1366 at scale 4 gives (1366 + 3) / 4 = 342, where plain division gives
  // 341.
  return IPoint((w + scale - 1) / scale, (h + scale - 1) / scale);
}

IPoint output_place(const OutputInfo& o) {
  return IPoint(bounded(o.x), bounded(o.y));
}

std::vector<MonitorInfo> output_monitors(const std::vector<OutputInfo>& outputs) {
  std::vector<MonitorInfo> monitors;
  for (size_t i = 0; i < outputs.size(); ++i) {
    const OutputInfo& o = outputs[i];
    const IPoint size = logical_size(o);
    if (size.x <= 0 || size.y <= 0) continue;
    const IPoint at = output_place(o);
    monitors.push_back(
        {monitor_name(outputs, i),
         Rect(float(at.x), float(at.y), float(at.x + size.x - 1), float(at.y + size.y - 1))});
  }
  return monitors;
}

std::string monitor_name(const std::vector<OutputInfo>& outputs, size_t index) {
  const OutputInfo& o = outputs[index];
  // The number is the place in the whole list, incomplete outputs included.
  return o.name.empty() ? "output-" + std::to_string(index) : o.name;
}

int choose_output(const std::vector<OutputInfo>& outputs, const std::string& wanted,
                  bool& missing) {
  missing = false;
  int first = -1;
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (!outputs[i].done) continue;
    if (!wanted.empty() && outputs[i].name == wanted) return static_cast<int>(i);
    if (first < 0) first = static_cast<int>(i);
  }
  // Reached only when no complete output bears the wanted name.
  missing = !wanted.empty();
  return first;
}

}  // namespace os::wayland
