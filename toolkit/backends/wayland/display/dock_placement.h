// How a dock's frame becomes a layer surface's placement: the screen edge the strip lies along
// (the nearer one of the two its long side faces), the anchors, the size to ask for and the
// exclusive zone that keeps other windows off that edge.
#pragma once

#include <cstdint>

#include "backends/wayland/display/pixel_area.h"

namespace os::wayland {

struct DockPlacement {
  uint32_t anchors = 0;  // zwlr_layer_surface_v1 anchor bits
  int width = 0;         // 0: stretched between the two anchored ends
  int height = 0;
  int exclusiveZone = 0;
  bool operator==(const DockPlacement&) const = default;
};

// `frame` and `output` (the output's place and logical size) in the compositor's space, where
// outputs lie side by side, one above another or anywhere else.
DockPlacement dock_placement(const FrameGeometry& frame, const FrameGeometry& output);

}  // namespace os::wayland
