// os::Separator: an etched line that divides groups of views.
#pragma once

#include <cstdint>

#include "gui/view.h"

namespace os {

enum separator_orientation : int {
  SEPARATOR_HORIZONTAL = 0,  // a line from left to right
  SEPARATOR_VERTICAL = 1,    // a line from top to bottom; any other value counts as vertical
};

class Separator : public View {
 public:
  // `orientation`: a separator_orientation. `resizeMask` and `flags` as for View.
  Separator(const Rect& frame, const String& name, int orientation,
            uint32_t resizeMask = CF_FOLLOW_LEFT | CF_FOLLOW_TOP, uint32_t flags = 0);
  ~Separator() override;

  int GetOrientation() const { return m_orientation; }

  // A two-pixel line (COLOR_SHADOW, then COLOR_SHINE) along the separator, centred across it;
  // the rest shows what lies behind.
  void Paint(const Rect& update) override;
  // kThickness across the line; along it 0 when smallest and SIZE_UNLIMITED when largest.
  Point GetPreferredSize(bool largest) const override;

  static constexpr float kThickness = 6.0f;

 private:
  int m_orientation;
};

}  // namespace os
