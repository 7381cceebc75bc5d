// Merging of damaged rectangles.
#include "gui/damage_list.h"

#include <cmath>
#include <utility>

namespace os {

void DamageList::Add(const Rect& rect) {
  if (!rect.IsValid()) return;
  // A fractional edge touches the pixel it lies in, as the painter truncates coordinates.
  Rect r(std::floor(rect.left), std::floor(rect.top), std::floor(rect.right),
         std::floor(rect.bottom));
  // Already covered: nothing changes (a layout damages each moved child inside its damaged row).
  for (const Rect& each : m_rects) {
    if (each.left <= r.left && each.top <= r.top && each.right >= r.right &&
        each.bottom >= r.bottom) {
      return;
    }
  }
  // Swallow every rectangle the new one meets; the union may meet others, so start over.
  for (size_t i = 0; i < m_rects.size();) {
    if (m_rects[i].DoIntersect(r)) {
      r = r | m_rects[i];
      m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  m_rects.push_back(r);
  if (m_rects.size() > kMaxRects) {
    Rect all;
    for (const Rect& each : m_rects) all = all | each;
    m_rects.assign(1, all);
  }
}

std::vector<Rect> DamageList::Take() {
  return std::exchange(m_rects, {});
}

}  // namespace os
