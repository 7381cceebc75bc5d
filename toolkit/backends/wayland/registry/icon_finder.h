// IconFinder: how a Wayland registry finds a window's icon, given the name its compositor knows
// the application by (an app_id, or an icon theme's name), which may be empty; null for none.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "images/icon_pixels.h"

namespace os::wayland {

using IconFinder = std::function<std::shared_ptr<const IconPixels>(const std::string& name)>;

}  // namespace os::wayland
