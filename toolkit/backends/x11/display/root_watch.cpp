// The reader's watch over the root window.
#include "backends/x11/display/root_watch.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "backends/x11/display/screen_scale.h"
#include "backends/x11/display/window_hints.h"
#include "backends/x11/display/window_table.h"
#include "backends/x11/protocol/monitor_list.h"
#include "backends/x11/protocol/properties.h"
#include "backends/x11/protocol/reply_markers.h"
#include "backends/x11/protocol/x_connection.h"
#include "backends/x11/registry/client_registry.h"
#include "core/pending_message.h"
#include "core/ports.h"
#include "display/display.h"

namespace os::x11 {

RootWatch::RootWatch(XConnection& x, const Atoms& atoms, DesktopState& desktop, ScreenScale& scale,
                     WindowTable& windows, ClientRegistry& clients, ReplyMarkers& markers,
                     MonitorList& monitors, std::function<void()> monitorsChanged)
    : m_x(x),
      m_atoms(atoms),
      m_desktop(desktop),
      m_scale(scale),
      m_windows(windows),
      m_clients(clients),
      m_markers(markers),
      m_monitors(monitors),
      m_monitorsChanged(std::move(monitorsChanged)) {}

void RootWatch::PropertyChanged(xcb_atom_t atom) {
  if (const DesktopState::RootProperty* p = m_desktop.Find(atom)) Read(*p);
  if (atom == m_atoms._NET_CLIENT_LIST) {
    MapUnmanagedWindows();
    m_clients.ClientListChanged();
  }
  if (atom == m_atoms._NET_ACTIVE_WINDOW) m_clients.ActiveWindowChanged();
  if (atom == XCB_ATOM_RESOURCE_MANAGER && !m_scale.Forced()) ReadResources();
}

void RootWatch::ReadResources() {
  if (!m_resources.Begin()) return;
  auto read = std::make_shared<PropertyRead>(m_x.get(), m_x.Root(), XCB_ATOM_RESOURCE_MANAGER,
                                             XCB_ATOM_STRING, ScreenScale::MAX_RESOURCE_ITEMS);
  m_markers.After([this, read] {
    if (m_scale.FromResources(read->Bytes())) ScaleChanged();
    if (m_resources.End()) ReadResources();
  });
}

void RootWatch::ScaleChanged() {
  const DeviceScale scale = m_scale.Get();
  const IPoint screen = m_desktop.ScreenSize();
  for (const std::shared_ptr<NativeWindow>& window : m_windows.All()) {
    {
      // As SetFrame does it: under the connection's lock, so the two never cross.
      std::lock_guard<std::mutex> link(m_x.Lock());
      XGeometry g;
      {
        std::lock_guard<std::mutex> hold(window->lock);
        window->geometry = g = x_geometry(window->frame, scale);
      }
      configure_window(m_x.get(), m_atoms, window->id, window->settings, g, screen);
      m_x.Flush();
    }
    Message m(M_SCALE_CHANGED);
    m.AddDouble("scale", scale.Factor());
    ports::Send(window->settings.eventPort, std::move(m));
  }
  m_clients.ScaleChanged(scale);
  PostScreenChanged();
}

bool RootWatch::Reading::Begin() {
  if (inFlight) {
    again = true;
    return false;
  }
  inFlight = true;
  return true;
}

bool RootWatch::Reading::End() {
  inFlight = false;
  return std::exchange(again, false);
}

void RootWatch::Read(const DesktopState::RootProperty& p) {
  if (!m_reads[DesktopState::IndexOf(p)].Begin()) return;
  const xcb_atom_t atom = m_atoms.*p.atom;
  auto read = std::make_shared<PropertyRead>(m_x.get(), m_x.Root(), atom, p.type, 1);
  m_markers.After([this, &p, read, atom] {
    const std::optional<uint32_t> value = read->First();
    if (!p.namesItself || !value) {
      Apply(p, value);
      return Landed(p);
    }
    auto self = std::make_shared<PropertyRead>(m_x.get(), *value, atom, p.type, 1);
    m_markers.After([this, &p, self, value] {
      Apply(p, self->First() == value ? value : std::nullopt);
      Landed(p);
    });
  });
}

void RootWatch::Landed(const DesktopState::RootProperty& p) {
  if (m_reads[DesktopState::IndexOf(p)].End()) Read(p);
}

void RootWatch::Apply(const DesktopState::RootProperty& p, std::optional<uint32_t> value) {
  if (m_desktop.Apply(p, value)) DesktopChanged();
  if (p.namesItself) MapUnmanagedWindows();
}

void RootWatch::MapUnmanagedWindows() {
  if (!m_desktop.HasWindowManager() || !m_mapping.Begin()) return;
  struct Look {
    std::shared_ptr<NativeWindow> window;
    PropertyRead state;
  };
  auto looks = std::make_shared<std::vector<Look>>();
  for (const std::shared_ptr<NativeWindow>& window : m_windows.All()) {
    if (window->settings.Unmanaged()) continue;  // override-redirect: no window manager takes it
    looks->push_back(
        {window, PropertyRead(m_x.get(), window->id, m_atoms.WM_STATE, m_atoms.WM_STATE, 2)});
  }
  m_markers.After([this, looks] {
    for (Look& look : *looks) {
      if (!look.state.Items()) MapAgain(*look.window);
    }
    if (m_mapping.End()) MapUnmanagedWindows();
  });
}

void RootWatch::MapAgain(NativeWindow& window) {
  // Under the connection's lock, as SetFrame configures: the geometry read here is then the one
  // last sent, and no newer frame can be overtaken by this older one.
  std::lock_guard<std::mutex> link(m_x.Lock());
  XGeometry g;
  {
    std::lock_guard<std::mutex> hold(window.lock);
    if (!window.visible) return;
    g = window.geometry;
  }
  const uint32_t values[] = {uint32_t(g.x), uint32_t(g.y), uint32_t(g.width), uint32_t(g.height)};
  xcb_configure_window(m_x.get(), window.id,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  xcb_map_window(m_x.get(), window.id);
  m_x.Flush();
}

void RootWatch::ScreenMayHaveChanged() {
  if (!m_screenSize.Begin()) return;
  // The root's own geometry, not the size an event carries: a server that joins screens with
  // Xinerama tells of its first screen's size in both RandR's event and the root's configure.
  const xcb_get_geometry_cookie_t cookie = xcb_get_geometry(m_x.get(), m_x.Root());
  m_markers.After([this, cookie] {
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> root(
        xcb_get_geometry_reply(m_x.get(), cookie, nullptr), &std::free);
    if (root && m_desktop.SetScreenSize(IPoint(root->width, root->height))) PostScreenChanged();
    // Also the one moment that tells of new Xinerama heads, which have no events of their own,
    // and of the whole screen's new size where it is the one monitor.
    MonitorsMayHaveChanged();
    if (m_screenSize.End()) ScreenMayHaveChanged();
  });
}

void RootWatch::MonitorsMayHaveChanged() {
  // One read at a time; a change noticed meanwhile is read once it lands.
  if (m_monitorsInFlight) {
    m_monitorsChangedMeanwhile = true;
    return;
  }
  m_monitorsInFlight = true;
  read_monitors(
      m_x.get(), m_x.Root(), m_monitors.Sources(), m_desktop.ScreenSize(),
      [this](std::function<void()> step) { m_markers.After(std::move(step)); },
      [this](std::vector<MonitorInfo> monitors) {
        m_monitorsInFlight = false;
        if (m_monitors.Set(std::move(monitors))) {
          m_clients.MonitorsChanged();
          if (m_monitorsChanged) m_monitorsChanged();
        }
        if (std::exchange(m_monitorsChangedMeanwhile, false)) MonitorsMayHaveChanged();
      });
}

void RootWatch::PostScreenChanged() {
  const IPoint size = m_scale.Logical(m_desktop.ScreenSize());
  for (const std::shared_ptr<NativeWindow>& window : m_windows.All()) {
    Message m(M_SCREEN_CHANGED);
    m.AddIPoint("resolution", size);
    ports::Send(window->settings.eventPort, std::move(m));
  }
  // For a window laid out on the screen a new size is as good as a new desktop: the active
  // desktop is activated again, so that whatever a window does on a switch runs with the new
  // size. That activation comes after the size's message, not merged into an earlier one.
  m_activations.clear();
  PostDesktopActivated();
}

void RootWatch::DesktopChanged() {
  PostDesktopActivated();
  m_clients.DesktopChanged();
}

void RootWatch::PostDesktopActivated() {
  const int desktop = m_desktop.CurrentDesktop();
  std::map<int, std::shared_ptr<PendingMessage>> posted;
  for (const std::shared_ptr<NativeWindow>& window : m_windows.All()) {
    const int port = window->settings.eventPort;
    const bool active = (window->settings.desktopMask >> (desktop & 31)) & 1;
    const auto fill = [desktop, active](Message& m) {
      m.MakeEmpty();
      m.AddInt32("desktop", desktop);
      m.AddBool("active", active);
    };
    std::shared_ptr<PendingMessage>& pending = posted[port];
    // A switch that the window has not taken yet is brought up to date instead of queueing
    // another behind it: the window hears of the latest desktop, once.
    if (auto it = m_activations.find(port); it != m_activations.end()) pending = it->second;
    if (pending && pending->Refresh(fill)) continue;
    Message m(M_DESKTOP_ACTIVATED);
    fill(m);
    pending = std::make_shared<PendingMessage>(std::move(m));
    ports::SendPending(port, pending);
  }
  m_activations = std::move(posted);
}

}  // namespace os::x11
