// IconTargets: where the programs of this process show one listed window, as the
// WINDOW_REQUEST_ICON_GEOMETRY requests at its port tell (platform/window_requests.h): one
// rectangle for each sender that shows the window, and the one the window manager is to be told,
// that of the sender that told it last among those that still show it. So two strips that hand a
// window over between them (it moved to another monitor) leave it the newcomer's rectangle in
// whichever order their requests arrive.
//
// Threads: not thread-safe; a port's sink keeps it under a lock of its own, since requests come on
// their senders' threads.
#pragma once

#include <optional>
#include <vector>

#include "core/geometry.h"

namespace os {
class Message;
}

namespace os::registry {

class IconTargets {
 public:
  // More senders than this for one window are not the strips of one program: the oldest goes.
  static constexpr size_t MAX_SENDERS = 64;

  struct Target {
    int shownBy = 0;  // the port of the toolkit window that shows it
    Rect rect;        // screen coordinates, logical pixels
    bool operator==(const Target&) const = default;
  };

  // Takes a request's fields (anything else about the message is not looked at). True when the
  // target to tell changed.
  bool Take(const Message& request);
  // The target to tell; none when no sender shows the window.
  std::optional<Target> Current() const;

 private:
  std::vector<Target> m_targets;  // the latest last
};

}  // namespace os::registry
