// Globals: the compositor's globals this backend binds (compositor, shared memory, seat, xdg and
// layer shells, the foreign-toplevel manager, KWin's window management and virtual desktops) and
// its outputs (with xdg_output's logical place and size where the compositor offers it), followed
// while the connection lasts.
//
// Threads: bound during the constructor's round trips; later announcements and the outputs'
// events are dispatched on the reader thread under the connection's lock, like every use.
#pragma once

#include <wayland-client.h>

#include <functional>
#include <string>
#include <vector>

#include "backends/wayland/display/output_choice.h"
#include "backends/wayland/display/pixel_area.h"
#include "core/geometry.h"

struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zwlr_foreign_toplevel_manager_v1;
struct org_kde_plasma_window_management;
struct org_kde_plasma_virtual_desktop_management;
struct wp_fractional_scale_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct wp_viewporter;

namespace os::wayland {

class WlConnection;

class Globals {
 public:
  struct Hooks {
    // A seat was bound (the first one the compositor names; later ones are ignored).
    std::function<void(wl_seat*, uint32_t version)> seatBound;
    // The foreign-toplevel manager was bound: its listener goes on now, before its first events.
    // The hook takes the proxy over and destroys it.
    std::function<void(zwlr_foreign_toplevel_manager_v1*)> toplevelManagerBound;
    // KWin's window management and virtual desktops were bound, likewise taken over.
    std::function<void(org_kde_plasma_window_management*)> plasmaWindowsBound;
    std::function<void(org_kde_plasma_virtual_desktop_management*)> plasmaDesktopsBound;
    // The chosen output's logical size changed, or another output was chosen.
    std::function<void(IPoint size)> screenChanged;
    // An output's details are complete again (its scale may have changed).
    std::function<void()> outputsChanged;
  };

  // Binds what the compositor offers, in two round trips (globals, then the outputs' details).
  // `wantedOutput`: the output to choose by name; empty for the first. Throws
  // os::errno_exception (ENOTSUP) naming what is missing when the compositor lacks one of
  // wl_compositor, wl_shm or zwlr_layer_shell_v1.
  Globals(WlConnection& connection, std::string wantedOutput, Hooks hooks);
  ~Globals();
  Globals(const Globals&) = delete;
  Globals& operator=(const Globals&) = delete;

  wl_compositor* Compositor() const { return m_compositor; }
  wl_shm* Shm() const { return m_shm; }
  wl_seat* Seat() const { return m_seat; }
  xdg_wm_base* WmBase() const { return m_wmBase; }
  zwlr_layer_shell_v1* LayerShell() const { return m_layerShell; }
  uint32_t LayerShellVersion() const { return m_layerShellVersion; }
  zwlr_foreign_toplevel_manager_v1* ToplevelManager() const { return m_toplevels; }
  org_kde_plasma_window_management* PlasmaWindows() const { return m_plasmaWindows; }
  org_kde_plasma_virtual_desktop_management* PlasmaDesktops() const { return m_plasmaDesktops; }
  // Fractional scales need both; null when the compositor lacks either (sway 1.7 has neither).
  wp_fractional_scale_manager_v1* FractionalScales() const {
    return m_viewporter ? m_fractionalScales : nullptr;
  }
  wp_viewporter* Viewporter() const { return m_viewporter; }

  // An output's integer scale (wl_output.scale); 1 for one that is unknown or incomplete.
  int OutputScale(const wl_output* output) const;

  // The dock's output (null when there is none yet) and its logical size ((0, 0) then).
  wl_output* ChosenOutput() const;
  // Every complete output as a monitor (output_choice.h), the output of a monitor's name (null
  // when there is none), and an output's place and logical size (all 0 for one not known).
  std::vector<MonitorInfo> Monitors() const;
  wl_output* OutputNamed(const std::string& name) const;
  FrameGeometry OutputArea(const wl_output* output) const;
  // The monitor name of an output; empty for one that is not (or not yet) a monitor.
  std::string MonitorNameOf(const wl_output* output) const;
  IPoint ScreenSize() const;
  // The chosen output's name; empty when it has none (before wl_output version 4) or there is
  // no output.
  std::string ChosenName() const;

  // Registry and output events; public for the C listeners.
  void Announced(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  void Withdrawn(uint32_t name);
  OutputInfo* Info(wl_output* output);
  void OutputDone();
  OutputInfo* Info(zxdg_output_v1* output);

 private:
  void Choose();
  // Asks for the xdg_output of output `index` once both it and the manager are there.
  void FollowXdgOutput(size_t index);
  // Destroys every bound global and the registry: once, by the destructor or a failed constructor.
  void Release();

  WlConnection& m_connection;
  const std::string m_wantedOutput;
  const Hooks m_hooks;
  wl_registry* m_registry = nullptr;
  wl_compositor* m_compositor = nullptr;
  wl_shm* m_shm = nullptr;
  wl_seat* m_seat = nullptr;
  xdg_wm_base* m_wmBase = nullptr;
  zwlr_layer_shell_v1* m_layerShell = nullptr;
  uint32_t m_layerShellVersion = 0;
  zwlr_foreign_toplevel_manager_v1* m_toplevels = nullptr;
  org_kde_plasma_window_management* m_plasmaWindows = nullptr;
  org_kde_plasma_virtual_desktop_management* m_plasmaDesktops = nullptr;
  wp_fractional_scale_manager_v1* m_fractionalScales = nullptr;
  wp_viewporter* m_viewporter = nullptr;
  zxdg_output_manager_v1* m_xdgOutputs = nullptr;
  std::vector<wl_output*> m_outputs;
  std::vector<zxdg_output_v1*> m_xdgOutputOf;  // beside m_outputs; null before the manager
  std::vector<OutputInfo> m_infos;
  int m_chosen = -1;
  IPoint m_size;
  bool m_toldMissing = false;
  bool m_settled = false;  // the first round of the outputs' announcements is over
};

}  // namespace os::wayland
