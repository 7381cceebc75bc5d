// The icon of last resort: a small picture of an application window (a frame, a title bar and a
// light body), drawn in code at WINDOW_ICON_SIDE pixels square, for a window whose application
// has no icon anywhere and an icon theme without a generic one. Every caller gets the same one.
#pragma once

#include <memory>

#include "images/icon_pixels.h"

namespace os::xdg {

std::shared_ptr<const IconPixels> fallback_icon();

}  // namespace os::xdg
