// DockView: the dock window's root view; it carries the strip's layout and paints its background.
#pragma once

#include <cstdint>

#include "gui/layout_view.h"

// Paints a vertical gradient over rows 0 to 29, from opaque red at the top towards the blend of the
// palette's colours 2 and 4, and a line on row 30 in colour 2 tinted halfway to grey. Only the rows
// of the update area are painted, each in the colour it has in a full paint.
class DockView : public os::LayoutView {
 public:
  DockView(const os::Rect& cFrame, const os::String& cName, os::LayoutNode* pcRoot,
           uint32_t nResizeMask, uint32_t nFlags);
  ~DockView() override;

  void Paint(const os::Rect& cUpdateRect) override;
};
