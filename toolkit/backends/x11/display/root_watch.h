// RootWatch: what the reader thread follows on the root window. Desktop and window-manager
// properties are read without blocking (reply_markers.h) and applied to the desktop state; the
// windows of this process hear of desktop switches and screen size changes; the window registry
// hears of the client list and the active window; a window manager that starts, or lists its
// clients, gets the windows it lost while it started mapped again; and a change of the X
// resources' Xft.dpi gives every window the new scale (screen_scale.h).
//
// Bounded under any storm of the root's properties: at most one read of each property is in
// flight, and one look at this process's windows; a change noticed meanwhile costs a flag and
// is read once the read in flight has landed, so the last value always arrives.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "backends/x11/protocol/atoms.h"
#include "backends/x11/registry/desktop_state.h"
#include "core/geometry.h"

namespace os {
class PendingMessage;
}

namespace os::x11 {

class ClientRegistry;
class MonitorList;
class ReplyMarkers;
class ScreenScale;
class WindowTable;
class XConnection;
struct NativeWindow;

class RootWatch {
 public:
  RootWatch(XConnection& x, const Atoms& atoms, DesktopState& desktop, ScreenScale& scale,
            WindowTable& windows, ClientRegistry& clients, ReplyMarkers& markers,
            MonitorList& monitors, std::function<void()> monitorsChanged);
  RootWatch(const RootWatch&) = delete;
  RootWatch& operator=(const RootWatch&) = delete;

  // A property of the root window changed.
  void PropertyChanged(xcb_atom_t atom);
  // The root was configured or RandR said that the screen changed: its size is read, and a new
  // one reaches every window twice, in logical pixels: as the screen's change and as the active
  // desktop's re-activation. The monitors are read again after it.
  void ScreenMayHaveChanged();
  // RandR said that a CRTC or an output changed, or the screen may have: the monitors are read
  // again, and a change of them reaches the registry and the display.
  void MonitorsMayHaveChanged();

 private:
  // One read in flight, and whether another is due once it lands.
  struct Reading {
    bool inFlight = false;
    bool again = false;
    // True when the read may go out now; else it is due later.
    bool Begin();
    // The read landed: true when another one is due.
    bool End();
  };

  void Read(const DesktopState::RootProperty& property);
  void Apply(const DesktopState::RootProperty& property, std::optional<uint32_t> value);
  void Landed(const DesktopState::RootProperty& property);
  // A window manager loses map requests that come while it starts; a shown window that it has
  // not taken (no WM_STATE) when it announces itself or lists its clients is mapped again.
  void MapUnmanagedWindows();
  void MapAgain(NativeWindow& window);
  void DesktopChanged();
  // M_DESKTOP_ACTIVATED for the current desktop to every window; one that still waits in a
  // window's queue is brought up to date instead.
  void PostDesktopActivated();
  // The X resources changed: read, and when the scale differs, every window is placed again at
  // it and told (M_SCALE_CHANGED), then hears of the screen's logical size.
  void ReadResources();
  void ScaleChanged();
  void PostScreenChanged();

  XConnection& m_x;
  const Atoms& m_atoms;
  DesktopState& m_desktop;
  ScreenScale& m_scale;
  WindowTable& m_windows;
  ClientRegistry& m_clients;
  ReplyMarkers& m_markers;
  MonitorList& m_monitors;
  const std::function<void()> m_monitorsChanged;
  bool m_monitorsInFlight = false;
  bool m_monitorsChangedMeanwhile = false;
  std::array<Reading, DesktopState::PROPERTY_COUNT> m_reads;
  Reading m_mapping;
  Reading m_resources;
  Reading m_screenSize;
  // The last activation posted to each window's port, which may still wait in its queue.
  std::map<int, std::shared_ptr<PendingMessage>> m_activations;
};

}  // namespace os::x11
