// A dock frame as layer-surface anchors, size and exclusive zone.
#include "backends/wayland/display/dock_placement.h"

#include "backends/wayland/display/protocols.h"
#include "core/geometry.h"

namespace os::wayland {

DockPlacement dock_placement(const FrameGeometry& frame, const FrameGeometry& output) {
  // On the output's own axes, which are the layer surface's.
  const FrameGeometry g{frame.x - output.x, frame.y - output.y, frame.width, frame.height};
  const IPoint screen(output.width, output.height);
  DockPlacement p;
  p.width = g.width;
  p.height = g.height;
  if (g.width >= g.height) {
    // Twice the middle against the screen's height: no rounding for odd sizes.
    const bool top = 2 * g.y + g.height < screen.y;
    p.anchors = ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT |
                (top ? ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP : ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM);
    if (g.x <= 0 && g.width >= screen.x) p.width = 0;
    p.exclusiveZone = g.height;
  } else {
    const bool left = 2 * g.x + g.width < screen.x;
    p.anchors = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                (left ? ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT : ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    if (g.y <= 0 && g.height >= screen.y) p.height = 0;
    p.exclusiveZone = g.width;
  }
  return p;
}

}  // namespace os::wayland
