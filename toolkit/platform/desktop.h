// os::Desktop: a handle on one desktop of the display, source of its resolution.
#pragma once

#include <vector>

#include "core/geometry.h"
#include "display/monitor.h"

namespace os {

// The desktop number that designates whichever desktop is active when the handle is made.
inline constexpr int ACTIVE_DESKTOP = 9999;

class Desktop {
 public:
  // ACTIVE_DESKTOP is resolved once, here: the handle keeps designating that desktop after the user
  // switches to another one. Any other number is kept as given.
  explicit Desktop(int desktop = ACTIVE_DESKTOP);

  int GetDesktop() const { return m_desktop; }
  // Width and height in pixels, asked of the display on every call so that a change of resolution
  // shows at once. A desktop the display does not have answers with the active desktop's size.
  IPoint GetResolution() const;
  int GetDesktopCount() const;
  // Minimizes every normal window of the display's current desktop.
  void MinimizeAll() const;
  // The display's monitors as they are now (display.h); the same for every desktop.
  std::vector<MonitorInfo> GetMonitors() const;
  // From now on every change of the monitors posts a message with `code` to the looper.
  static void WatchMonitors(int port, int code);

 private:
  int m_desktop;
};

}  // namespace os
