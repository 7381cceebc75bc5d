// ToplevelManager: the compositor's zwlr_foreign_toplevel_manager_v1 bridged to the window
// registry. Each announced handle becomes a ForeignToplevel (foreign_toplevel.h), which turns
// its events into "os/Window/" notifications; each toplevel's port takes the window requests
// (platform/window_requests.h) and sends them to the compositor:
//   WINDOW_REQUEST_RAISE     -> unset_minimized, then activate on the seat
//   WINDOW_REQUEST_MINIMIZE  -> set_minimized
//   WINDOW_REQUEST_CLOSE     -> close
//   WINDOW_REQUEST_ICON_GEOMETRY -> set_rectangle on the strip's surface (icon_geometry.h), 0 by 0
//                               where it is withdrawn
// Other codes are ignored, and so is a request to a toplevel that has closed. Compositors may
// ignore requests too: sway, for one, has no minimized state and drops set_minimized, so there a
// window never leaves the row by minimizing and a raise only activates it.
//
// Threads: the handles' events are dispatched on the reader under the connection's lock, where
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
#include "backends/wayland/registry/toplevel_list.h"

struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;
struct wl_output;

namespace os::wayland {

class WlConnection;

class ToplevelManager {
 public:
  // `outputName` gives the monitor name of an output ("" for one not known), `strips` the
  // surface of a window of this process that tells a toplevel where it shows it.
  ToplevelManager(WlConnection& connection, IconFinder icons,
                  std::function<std::string(wl_output*)> outputName, SurfaceFinder strips = {});
  // Cuts the ports' link to the connection (waiting for a request in progress), then forgets
  // every toplevel without publishing: the process's display is going. Not under the lock.
  ~ToplevelManager();
  ToplevelManager(const ToplevelManager&) = delete;
  ToplevelManager& operator=(const ToplevelManager&) = delete;

  // Follows the manager from now on (called as it is bound, before its first events).
  void Attach(zwlr_foreign_toplevel_manager_v1* manager);
  // The seat that activation requests name; without one (null) raising only unminimizes.
  void SetSeat(wl_seat* seat) { m_seat = seat; }
  // Registrations that reached no monitor are published again.
  void Reannounce() { m_list.Reannounce(); }
  // The icons are looked up again and published where they changed (the finder's scale did).
  void IconsChanged() { m_list.IconsChanged(); }
  // The registrations of the listed toplevels, in the order of announcement, for a newcomer.
  std::vector<Message> Registrations();
  // Asks the compositor to minimize every listed toplevel.
  void MinimizeAll();

  // Listener entry points.
  void Announced(zwlr_foreign_toplevel_handle_v1* handle);
  void Finished();
  ForeignToplevel* Find(zwlr_foreign_toplevel_handle_v1* handle);
  void Closed(zwlr_foreign_toplevel_handle_v1* handle);
  // The toplevel went onto an output or off one.
  void OutputEntered(zwlr_foreign_toplevel_handle_v1* handle, wl_output* output, bool entered);

  // What a toplevel's port holds: the handle while it lasts. Shared with the port's sink, which
  // may outlive the manager.
  struct Link;

 private:
  struct Entry {
    ForeignToplevel* toplevel;
    std::shared_ptr<Link> link;
    std::vector<wl_output*> outputs = {};  // those it is on
  };
  const std::function<std::string(wl_output*)> m_outputName;
  const SurfaceFinder m_strips;

  WlConnection& m_connection;
  ToplevelList m_list;
  zwlr_foreign_toplevel_manager_v1* m_manager = nullptr;
  wl_seat* m_seat = nullptr;
  std::map<zwlr_foreign_toplevel_handle_v1*, Entry> m_handles;
};

}  // namespace os::wayland
