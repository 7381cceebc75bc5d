// os::Separator: the etched line and its size.
#include "gui/separator.h"

#include <cmath>

#include "gui/default_colors.h"
#include "gui/size_limits.h"

namespace os {

// Paints a two-tone line across the middle of the view and reports a preferred size that is fixed
// across that line. The orientation, settled at construction, picks the axis in both places.
Separator::Separator(const Rect& frame, const String& name, int orientation, uint32_t resizeMask,
                     uint32_t flags)
    : View(frame, name, resizeMask, flags),
      m_orientation(orientation == SEPARATOR_HORIZONTAL ? SEPARATOR_HORIZONTAL
                                                        : SEPARATOR_VERTICAL) {}

Separator::~Separator() = default;

void Separator::Paint(const Rect&) {
  const Rect b = GetBounds();
  const Color32_s shadow = get_default_color(COLOR_SHADOW);
  const Color32_s shine = get_default_color(COLOR_SHINE);
  if (m_orientation == SEPARATOR_VERTICAL) {
    // Width() is one less than the number of pixels. A view 6 pixels wide has Width() 5, so x is
    // 2: columns 2 and 3 are painted and two stay free on each side.
    const float x = std::floor((b.Width() - 1.0f) / 2.0f);
    FillRect(Rect(x, b.top, x, b.bottom), shadow);
    FillRect(Rect(x + 1.0f, b.top, x + 1.0f, b.bottom), shine);
  } else {
    const float y = std::floor((b.Height() - 1.0f) / 2.0f);
    FillRect(Rect(b.left, y, b.right, y), shadow);
    FillRect(Rect(b.left, y + 1.0f, b.right, y + 1.0f), shine);
  }
}

Point Separator::GetPreferredSize(bool largest) const {
  const float along = largest ? SIZE_UNLIMITED : 0.0f;
  if (m_orientation == SEPARATOR_VERTICAL) return Point(kThickness, along);
  return Point(along, kThickness);
}

}  // namespace os
