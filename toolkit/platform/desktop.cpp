// os::Desktop: each question goes to the display as it stands now.
#include "platform/desktop.h"

#include "display/display.h"

namespace os {

Desktop::Desktop(int desktop)
    : m_desktop(desktop == ACTIVE_DESKTOP ? display().CurrentDesktop() : desktop) {}

IPoint Desktop::GetResolution() const {
  return display().ScreenSize(m_desktop);
}

int Desktop::GetDesktopCount() const {
  return display().DesktopCount();
}

void Desktop::MinimizeAll() const {
  display().MinimizeAll();
}

std::vector<MonitorInfo> Desktop::GetMonitors() const {
  return display().Monitors();
}

void Desktop::WatchMonitors(int port, int code) {
  display().WatchMonitors(port, code);
}

}  // namespace os
