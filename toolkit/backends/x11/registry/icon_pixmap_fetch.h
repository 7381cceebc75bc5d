// Reading the icon pixmap and mask that a client's WM_HINTS name, in two stages that never wait
// for the server: the geometry of both first, then, when the pixmap's size and depth can make an
// icon, their images (pixmap_icon.h decodes them).
#pragma once

#include <functional>
#include <memory>

#include "backends/x11/registry/client_icon.h"
#include "backends/x11/registry/client_properties.h"

namespace os::x11 {

class XConnection;

using IconFetched = std::function<void(std::shared_ptr<const IconPixels>)>;

// Sends the first requests about `ids` (whose pixmap is set) and calls `done` with the icon, or
// null when none can be made, from a step of `afterReplies` (run behind a reply marker,
// reply_markers.h): never before this returns. A pixmap with an empty side or one beyond
// MAX_PIXMAP_ICON_SIDE is not asked for its image. The ids come from another client: one that names
// nothing, a freed pixmap or a window gets an error that comes back with its reply and is dropped
// there, so it means no icon (or no mask), never a report.
void fetch_icon_pixmap(XConnection& x, IconPixmaps ids,
                       const std::function<void(std::function<void()>)>& afterReplies,
                       IconFetched done);

}  // namespace os::x11
