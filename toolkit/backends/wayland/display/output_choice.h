// The output the dock lives on and the size the toolkit sees as the screen: pure rules over what
// the compositor told about its outputs, kept apart from the protocol so that tests can name cases.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "display/monitor.h"

namespace os::wayland {

// A compositor's coordinates and sizes are taken as at most this far from 0: far beyond any
// desktop, and small enough that sums and doubles of them stay within an int and are exact as
// floats.
inline constexpr int MAX_OUTPUT_EXTENT = 1 << 24;

// What wl_output said about one output, as the compositor sent it.
struct OutputInfo {
  uint32_t global = 0;  // the registry name
  std::string name;     // "HEADLESS-1", "DP-2"; empty before wl_output version 4
  int modeWidth = 0;    // the current mode, in pixels
  int modeHeight = 0;
  int scale = 1;
  int transform = 0;  // wl_output_transform
  bool done = false;  // a first "done" arrived: the fields above are complete
  int x = 0;          // its place in the compositor's space, in logical pixels
  int y = 0;
  // Its size in logical pixels as xdg_output tells it; 0 while it has not. A compositor that
  // scales an output by a fraction says so only there: its wl_output.scale is a whole number.
  int logicalWidth = 0;
  int logicalHeight = 0;
  // The place came from xdg_output, which wlroots compositors need to tell it: their wl_output
  // gives every output the place (0, 0), again with every new mode.
  bool placedByXdgOutput = false;
};

// The size in logical pixels: xdg_output's, else the mode turned by the transform and divided by
// the scale; (0, 0) before the output is complete. At most MAX_OUTPUT_EXTENT a side.
IPoint logical_size(const OutputInfo& output);
// The place in the compositor's space, each coordinate within MAX_OUTPUT_EXTENT of 0.
IPoint output_place(const OutputInfo& output);

// The outputs as monitors: every complete one, named (or "output-N" without a name), its frame at
// its place with its logical size.
std::vector<MonitorInfo> output_monitors(const std::vector<OutputInfo>& outputs);
// The name of output `index` as a monitor.
std::string monitor_name(const std::vector<OutputInfo>& outputs, size_t index);

// The output named `wanted` when it is there, otherwise the first complete one (in the order the
// compositor announced them); -1 when no output is complete. Sets `missing` when `wanted` is not
// empty and names no complete output.
int choose_output(const std::vector<OutputInfo>& outputs, const std::string& wanted, bool& missing);

}  // namespace os::wayland
