// PlasmaWindow: another client's window as KWin's org_kde_plasma_window describes it, turned into
// the window registry's "os/Window/" notifications (registry/listed_window.h).
//
// The compositor sends a window's title, app_id, state flags and virtual desktops, then
// initial_state once they are complete; the first registration waits for it, so a receiver never
// sees a half-filled window. After that every event applies at once (the protocol has no batch
// marker for later changes). A window with the skip-taskbar flag is not listed: it is unregistered
// when it takes the flag and registered again when it drops it. Nor is a window of this process
// (KWin names each window's process), whatever its flags: a program never lists its own strip or
// menus. "unmapped" ends the window.
//
// Fields: "title" and "application" (the app_id) as valid single-line UTF-8
// (registry/window_text.h), "desktop_mask" from the window's virtual desktops
// (virtual_desktops.h), "minimized", "active" and "urgent" (demands attention) from the flags,
// the allowed actions from the minimizable and closeable flags, the icon that `icons` finds for
// the icon theme's name KWin gives, else for the app_id, and "monitors" the one monitor that holds
// the larger part of the window's geometry (display/monitor.h), made again as the window moves
// and as the monitors change. A window whose geometry has not come, or that has no size, names
// no monitor: every strip lists it.
//
// Threads: not thread-safe; the backend calls every method from its one reader thread. The
// port's sink runs on the thread of whoever sends to it and must not depend on the window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backends/registry/listed_window.h"
#include "backends/wayland/registry/icon_finder.h"
#include "backends/wayland/registry/virtual_desktops.h"
#include "core/geometry.h"
#include "core/ports.h"
#include "display/monitor.h"

namespace os::wayland {

// org_kde_plasma_window_management's state flags that the registry looks at.
inline constexpr uint32_t PLASMA_STATE_ACTIVE = 1u << 0;
inline constexpr uint32_t PLASMA_STATE_MINIMIZED = 1u << 1;
inline constexpr uint32_t PLASMA_STATE_ON_ALL_DESKTOPS = 1u << 6;
inline constexpr uint32_t PLASMA_STATE_DEMANDS_ATTENTION = 1u << 7;
inline constexpr uint32_t PLASMA_STATE_CLOSEABLE = 1u << 8;
inline constexpr uint32_t PLASMA_STATE_MINIMIZABLE = 1u << 9;
inline constexpr uint32_t PLASMA_STATE_SKIP_TASKBAR = 1u << 12;

class PlasmaWindow {
 public:
  // Opens the window's port, whose messages go to `requests`. Publishes nothing yet. `desktops`
  // and `monitors` (the outputs as monitors now, in the compositor's logical coordinates) outlive
  // the window.
  PlasmaWindow(const String& id, std::shared_ptr<PortSink> requests, IconFinder icons,
               const VirtualDesktops& desktops, const std::vector<MonitorInfo>& monitors);
  // Closes the port and withdraws the icon; publishes nothing.
  ~PlasmaWindow();
  PlasmaWindow(const PlasmaWindow&) = delete;
  PlasmaWindow& operator=(const PlasmaWindow&) = delete;

  // The window's events.
  void Title(std::string_view bytes);
  void AppId(std::string_view bytes);
  void ThemedIconName(std::string_view bytes);
  void State(uint32_t flags);
  void Pid(uint32_t pid);
  void EnteredDesktop(std::string_view id);
  void LeftDesktop(std::string_view id);
  // The window's place and size in the compositor's logical coordinates.
  void Geometry(int32_t x, int32_t y, uint32_t width, uint32_t height);
  void InitialState();
  void Unmapped();
  // The desktops were renumbered or one became current: the mask is made again.
  void DesktopsChanged();
  // The monitors changed: the window's monitor is chosen again.
  void MonitorsChanged();

  // Publishes the registration again if it reached no monitor before.
  void Reannounce();
  // Looks the icon up again, and publishes it when it changed.
  void IconsChanged();
  // The registration that greets a late monitor with the window as it is now; nothing while it is
  // not listed.
  std::optional<Message> Greeting();

  // True while the registry lists the window.
  bool Listed() const { return m_window != nullptr; }
  uint32_t Flags() const { return m_flags; }
  int64_t DesktopMask() const;
  int Port() const { return m_port; }

 private:
  registry::WindowView View() const;
  void LookUpIcon();
  // Publishes what the window shows now, once its initial state came.
  void Apply();

  const String m_id;
  const IconFinder m_icons;
  const VirtualDesktops& m_desktops;
  const std::vector<MonitorInfo>& m_monitors;
  const int m_port;
  std::string m_title, m_appId, m_themedIcon;
  std::shared_ptr<const IconPixels> m_icon;
  uint32_t m_flags = 0;
  bool m_ours = false;  // a window of this process
  std::set<std::string, std::less<>> m_desktopIds;
  std::optional<Rect> m_frame;  // inclusive edges; none before the first geometry with a size
  bool m_complete = false;
  bool m_unmapped = false;
  std::unique_ptr<registry::ListedWindow> m_window;
};

}  // namespace os::wayland
