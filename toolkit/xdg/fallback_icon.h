// The icon of last resort: a small picture of an application window (a frame, a title bar and a
// light body), drawn in code at WINDOW_ICON_SIDE pixels square, for a window whose application
// has no icon anywhere and an icon theme without a generic one. Every caller at scale 1 gets the
// same one; for a larger scale it comes with a finer picture, drawn at that side with its edges
// on whole pixels.
#pragma once

#include <memory>

#include "images/icon_pixels.h"

namespace os::xdg {

// `finerSide`: the device pixels the icon's side takes (at most MAX_FINER_ICON_SIDE counts); at
// most WINDOW_ICON_SIDE: no finer picture.
std::shared_ptr<const IconPixels> fallback_icon(int finerSide = 0);

}  // namespace os::xdg
