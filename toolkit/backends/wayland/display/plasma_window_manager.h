// PlasmaWindowManager: KWin's org_kde_plasma_window_management and
// org_kde_plasma_virtual_desktop_management bridged to the window registry and the toolkit's
// desktops. Each announced window becomes a PlasmaWindow (registry/plasma_window.h); the
// virtual desktops, by position, are the desktops the toolkit counts and the masks of the
// windows (registry/virtual_desktops.h), and the outputs as monitors name each window's monitor by
// its geometry. Each window's port takes the window requests
// (platform/window_requests.h):
//   WINDOW_REQUEST_RAISE     -> set_state: not minimized, active
//   WINDOW_REQUEST_MINIMIZE  -> set_state: minimized
//   WINDOW_REQUEST_CLOSE     -> close
//   WINDOW_REQUEST_ICON_GEOMETRY -> set_minimized_geometry on the strip's surface
//                               (icon_geometry.h), unset_minimized_geometry where it is withdrawn
// Other codes are ignored, and so is a request to a window that is gone.
//
// Threads: the objects' events are dispatched on the reader under the connection's lock, where
// every other method also runs. A port's requests arrive on the sender's thread and take the
// connection's lock to send.
#pragma once

#include <wayland-client.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/wayland/display/icon_geometry.h"
#include "backends/wayland/registry/plasma_window.h"
#include "backends/wayland/registry/virtual_desktops.h"
#include "display/monitor.h"

struct org_kde_plasma_window_management;
struct org_kde_plasma_window;
struct org_kde_plasma_virtual_desktop_management;
struct org_kde_plasma_virtual_desktop;

namespace os::wayland {

class WlConnection;

class PlasmaWindowManager {
 public:
  // `desktopSwitched(current)` runs when another desktop became current; `strips` gives the
  // surface of a window of this process that tells a window where it shows it.
  PlasmaWindowManager(WlConnection& connection, IconFinder icons,
                      std::function<void(int current)> desktopSwitched, SurfaceFinder strips = {});
  // Cuts the ports' link to the connection, then forgets every window without publishing. Not
  // under the lock.
  ~PlasmaWindowManager();
  PlasmaWindowManager(const PlasmaWindowManager&) = delete;
  PlasmaWindowManager& operator=(const PlasmaWindowManager&) = delete;

  // Follow the interfaces from now on (called as they are bound, before their first events).
  void AttachWindows(org_kde_plasma_window_management* manager);
  void AttachDesktops(org_kde_plasma_virtual_desktop_management* manager);

  void Reannounce();
  // Every window looks its icon up again, and publishes it when it changed.
  void IconsChanged();
  // The registrations that greet a late monitor with the listed windows, in the order KWin
  // announced them.
  std::vector<Message> Registrations();
  // Asks KWin to minimize every listed window of the current desktop.
  void MinimizeAll();
  int DesktopCount() const { return m_desktops.Count(); }
  int CurrentDesktop() const { return m_desktops.Current(); }

  // Listener entry points.
  void WindowAnnounced(uint32_t id, const char* uuid);
  PlasmaWindow* Find(org_kde_plasma_window* window);
  void WindowUnmapped(org_kde_plasma_window* window);
  void DesktopCreated(const char* id, uint32_t position);
  void DesktopRemoved(const char* id);
  void DesktopActivated(org_kde_plasma_virtual_desktop* desktop);
  void DesktopsDone();
  // The outputs as monitors now: each window's monitor is chosen again.
  void MonitorsChanged(std::vector<MonitorInfo> monitors);

  // What a window's port holds: the proxy while it lasts. Shared with the port's sink, which may
  // outlive the manager.
  struct Link;

 private:
  struct Entry {
    std::unique_ptr<PlasmaWindow> window;
    std::shared_ptr<Link> link;
  };
  struct Desktop {
    std::string id;
    org_kde_plasma_virtual_desktop* proxy;
  };

  WlConnection& m_connection;
  const IconFinder m_icons;
  const std::function<void(int)> m_desktopSwitched;
  const SurfaceFinder m_strips;
  org_kde_plasma_window_management* m_manager = nullptr;
  org_kde_plasma_virtual_desktop_management* m_desktopManager = nullptr;
  VirtualDesktops m_desktops;
  std::vector<MonitorInfo> m_monitors;
  std::vector<Desktop> m_desktopProxies;
  int m_shownCurrent = 0;
  // In the order of announcement, which is the row's order.
  std::map<org_kde_plasma_window*, Entry> m_windows;
  std::vector<org_kde_plasma_window*> m_order;
  uint64_t m_nextId = 1;
};

}  // namespace os::wayland
