// NativeWindow: one toolkit window on a Wayland compositor: its wl_surface while shown, the role
// that places it (a layer surface for a dock, an xdg_popup for a menu or a tooltip, an
// xdg_toplevel for any other window), its buffers, and when damage reaches the compositor. A
// tooltip's popup takes no grab and has an empty input region, so the pointer passes through.
//
// Presenting: pixels are copied into a free buffer at once; the commit waits for the
// compositor's frame callback of the previous one, so a burst of presents costs one commit a
// frame. An area that finds both buffers held is asked for again (M_EXPOSE) when one comes back.
// The first configure after showing asks for the whole window (M_EXPOSE).
//
// Scale: the window paints at the scale the compositor prefers for its surface: the fractional
// one of wp_fractional_scale_v1 where the compositor offers it together with wp_viewporter (the
// buffer then holds device pixels and a viewport gives its logical size), else the largest
// wl_output.scale of the outputs the surface is on, as wl_surface.set_buffer_scale. Before the
// surface is on an output, a dock takes its output's scale and a popup its parent's. A change
// posts M_SCALE_CHANGED ("scale").
//
// Events posted to the window's port: M_EXPOSE as above, M_POPUP_DISMISSED when the compositor
// ends a popup (outside press, its grab refused), M_QUIT when the compositor asks a toplevel to
// close. A dock whose layer surface the compositor closes (its output went) is placed again.
//
// Threads: every method runs under the connection's lock; the window threads call Show, Hide,
// SetFrame and Present, the reader dispatches the listeners.
#pragma once

#include <wayland-client.h>

#include <functional>
#include <memory>
#include <vector>

#include "backends/wayland/display/pixel_area.h"
#include "backends/wayland/display/shm_buffers.h"
#include "core/device_scale.h"
#include "display/display.h"

struct xdg_surface;
struct xdg_popup;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;
struct wp_fractional_scale_v1;
struct wp_viewport;

namespace os::wayland {

class Globals;
class WlConnection;

class NativeWindow {
 public:
  struct Hooks {
    // Runs (under the lock) after each commit of new pixels and when the surface goes: whenever
    // CommitPending may have turned false.
    std::function<void()> settled;
    // Runs (under the lock) after the window's scale changed.
    std::function<void()> rescaled;
  };
  NativeWindow(NativeWindowId id, const NativeWindowSettings& settings, WlConnection& connection,
               Globals& globals, Hooks hooks);
  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  NativeWindowId Id() const { return m_id; }
  const NativeWindowSettings& Settings() const { return m_settings; }
  bool Visible() const { return m_shown; }
  bool IsPopup() const { return m_settings.popup; }
  wl_surface* WlSurface() const { return m_surface; }
  const FrameGeometry& Geometry() const { return m_geometry; }
  // The output a dock lies on: its monitor's, or the chosen one for a dock of none; null while
  // that output is not there.
  wl_output* DockOutput() const;
  // Device pixels per logical pixel that the window should paint at now.
  double Scale() const { return m_scale; }
  // Takes the scale the window should have now; posts M_SCALE_CHANGED when it changed (an
  // output's scale changed, the surface entered or left one, the compositor prefers another).
  void UpdateScale();
  // Shown, but pixels still to reach the compositor: presented ones waiting for the frame
  // callback of the last commit or for a buffer to come back, an area asked for again (M_EXPOSE)
  // and not presented yet, or none committed since the window was shown.
  bool CommitPending() const {
    return m_surface &&
           (!m_committedOnce || m_exposeAsked || !m_damage.Empty() || !m_unwritten.Empty());
  }

  // What a popup attaches to: the window under the press that opened it (for a tooltip, the one
  // under the pointer), and that press.
  struct PopupAnchor {
    NativeWindow* parent = nullptr;
    wl_seat* seat = nullptr;
    uint32_t serial = 0;  // 0: no press known, no grab
  };
  // Creates the surface and its role. A popup without a shown parent is dismissed at once.
  void Show(const PopupAnchor& anchor);
  void Hide();
  void SetFrame(const Rect& frame);
  void Present(const Surface& surface, const Rect& area);
  // The screen (the dock's output) changed size: a dock is placed again.
  void ScreenChanged();

  // Listener entry points.
  void Configured(uint32_t serial, bool layer);
  void FrameDone();
  void BuffersReleased();
  void RoleClosed();
  void ClosedSettled();
  void Entered(wl_output* output);
  void Left(wl_output* output);
  void PreferredScale(uint32_t scale120);

 private:
  void CreateDock();
  void CreatePopup(const PopupAnchor& anchor);
  void CreateToplevel();
  void PlaceDock();
  void DestroyRole();
  // Forgets a placement that waits for the compositor to settle after a close.
  void CancelReshow();
  void TryCommit();
  void Post(int code, const PixelArea* area = nullptr);
  double PreferredNow() const;

  const NativeWindowId m_id;
  const NativeWindowSettings m_settings;
  WlConnection& m_connection;
  Globals& m_globals;
  const Hooks m_hooks;
  FrameGeometry m_geometry;
  std::unique_ptr<ShmBuffers> m_buffers;

  wl_surface* m_surface = nullptr;
  zwlr_layer_surface_v1* m_layer = nullptr;
  xdg_surface* m_xdgSurface = nullptr;
  xdg_popup* m_popup = nullptr;
  xdg_toplevel* m_toplevel = nullptr;
  wl_callback* m_frame = nullptr;
  // A dock closed by the compositor: the round trip after which it is placed again.
  wl_callback* m_reshow = nullptr;
  wp_fractional_scale_v1* m_fractional = nullptr;
  wp_viewport* m_viewport = nullptr;
  std::vector<wl_output*> m_entered;  // the outputs the surface is on
  double m_preferred = 0.0;           // the compositor's fractional scale; 0: none said
  double m_parentScale = 0.0;         // a popup's parent's scale at Show; 0: none
  double m_scale = 1.0;
  DeviceScale m_bufferScale;       // of the pixels written into the buffers
  int m_committedBufferScale = 1;  // wl_surface.set_buffer_scale as last committed
  bool m_configured = false;
  bool m_committedOnce = false;
  bool m_exposeAsked = false;
  // Shown by the toolkit; a dock stays so while it waits for an output.
  bool m_shown = false;
  // Written into a buffer, not yet committed.
  PixelArea m_damage;
  // Presented while both buffers were held: asked for again on a release.
  PixelArea m_unwritten;
};

}  // namespace os::wayland
