// os::DamageList: the area of a window that waits to be painted or presented, kept as a few
// rectangles that merge as they overlap.
#pragma once

#include <cstddef>
#include <vector>

#include "core/geometry.h"

namespace os {

class DamageList {
 public:
  // Beyond this many separate rectangles the list collapses into their bounding rectangle: a few
  // separate areas are worth painting apart, many are cheaper painted as one.
  static constexpr size_t kMaxRects = 8;

  // Adds a rectangle (inclusive edges), widened to whole pixels. Invalid rectangles add nothing.
  void Add(const Rect& rect);
  bool IsEmpty() const { return m_rects.empty(); }
  const std::vector<Rect>& Rects() const { return m_rects; }
  // Hands out the rectangles and leaves the list empty.
  std::vector<Rect> Take();

 private:
  std::vector<Rect> m_rects;
};

}  // namespace os
