// os::TooltipWindow: the small window that shows a tooltip text — above the other windows, never
// focused, and transparent to the pointer, so that it never takes a click.
//
// Made, shown and destroyed by a TooltipTracker on its own window's loop; the tooltip's loop only
// paints.
#pragma once

#include "gui/window.h"

namespace os {

class TooltipWindow : public Window {
 public:
  // A hidden tooltip at `frame` (screen coordinates) on every desktop, showing `text`, which is
  // also its title; Show starts its loop.
  TooltipWindow(const Rect& frame, const String& text);
  ~TooltipWindow() override;

  // The size a tooltip needs for `text` in one line, border and padding included, at most
  // `maxWidth` wide (a longer text ends in an ellipsis), for a window of `scale`.
  static Point SizeFor(const String& text, float maxWidth, double scale = 1.0);
};

}  // namespace os
