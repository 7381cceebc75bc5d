// A foreign window's icon geometry, told relative to the surface of the strip that shows it.
#include "backends/wayland/display/icon_geometry.h"

#include <algorithm>

#include "core/message.h"

namespace os::wayland {

SurfaceRect surface_rect(wl_surface* surface, const FrameGeometry& window, const Rect& rect) {
  const FrameGeometry place = frame_geometry(rect);
  // One side at a time: its start on the window, then its end past the start and on the window.
  const auto along = [](int start, int length, int origin, int side, int& at, int& extent) {
    at = std::clamp(start - origin, 0, side - 1);
    extent = std::clamp(start - origin + length, at + 1, side) - at;
  };
  SurfaceRect r{surface};
  along(place.x, place.width, window.x, window.width, r.x, r.width);
  along(place.y, place.height, window.y, window.height, r.y, r.height);
  return r;
}

bool IconGeometry::Take(const Message& request) {
  return m_targets.Take(request);
}

void IconGeometry::Tell(const SurfaceFinder& find, const Requests& requests) {
  if (!find) return;
  const std::optional<registry::IconTargets::Target> target = m_targets.Current();
  if (m_toldBy && (!target || target->shownBy != *m_toldBy)) {
    // Unset on the surface it was told on, when that is still there (a surface that went took
    // the rectangle with it).
    if (const std::optional<SurfaceRect> old = find(*m_toldBy, Rect(0, 0, 0, 0))) {
      requests.unset(old->surface);
    }
    m_toldBy.reset();
  }
  if (!target) return;
  const std::optional<SurfaceRect> place = find(target->shownBy, target->rect);
  if (!place) return;
  requests.set(*place);
  m_toldBy = target->shownBy;
}

}  // namespace os::wayland
