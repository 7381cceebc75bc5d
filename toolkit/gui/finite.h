// Whether geometry holds only finite numbers: frames and positions with a NaN or an infinity are
// refused where they come in, since they would spread through every layout computed from them.
#pragma once

#include <cmath>

#include "core/geometry.h"

namespace os {

inline bool Finite(const Point& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

inline bool Finite(const Rect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
         std::isfinite(r.bottom);
}

}  // namespace os
