// Loading an application icon's file (PNG or SVG) as the dock shows it: WINDOW_ICON_SIDE pixels
// square, the picture scaled to fit with its proportions kept and centred; and as a finer picture
// of it for a larger device scale.
//
// Hostile files: at most MAX_ICON_FILE_BYTES are read; a PNG larger than the toolkit's image
// limit (images/image_limits.h) or a broken file gives no icon. SVG files are
// rendered by librsvg (loaded on the first one, svg_library.h) with its default limits and without
// loading anything they refer to.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "images/icon_pixels.h"

namespace os::xdg {

inline constexpr size_t MAX_ICON_FILE_BYTES = 1024 * 1024;

// By the file name's extension (".png" or ".svg", any case); null when it cannot be loaded.
std::shared_ptr<const IconPixels> load_icon_file(const std::string& path);
// The same picture for `side` device pixels (at most MAX_FINER_ICON_SIDE): an SVG file rendered
// at that side, a PNG file's picture brought down to fit it or at its own size when smaller;
// null when that is no larger than WINDOW_ICON_SIDE, or the file cannot be loaded.
std::shared_ptr<const IconPixels> load_finer_icon_file(const std::string& path, int side);

}  // namespace os::xdg
