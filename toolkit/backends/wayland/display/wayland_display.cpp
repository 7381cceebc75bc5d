// The Wayland display: composes the connection, the globals, the windows, the seat's input, the
// sync socket and the reader behind the toolkit's Display interface.
#include "backends/wayland/display/wayland_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <vector>

#include "backends/common/sync_responder.h"
#include "backends/wayland/display/dock_role.h"
#include "backends/wayland/display/event_reader.h"
#include "backends/wayland/display/globals.h"
#include "backends/wayland/display/icon_geometry.h"
#include "backends/wayland/display/plasma_window_manager.h"
#include "backends/wayland/display/seat_input.h"
#include "backends/wayland/display/sync_socket.h"
#include "backends/wayland/display/toplevel_manager.h"
#include "backends/wayland/display/window_table.h"
#include "backends/wayland/display/wl_connection.h"
#include "core/device_scale.h"
#include "core/message.h"
#include "core/ports.h"
#include "core/translation.h"
#include "platform/remote_events.h"
#include "platform/window_notification.h"
#include "xdg/app_icons.h"

namespace os {

using namespace wayland;

namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Icons by app_id, looked up under the connection's lock, which every caller of the finder holds.
IconFinder app_icon_finder(std::shared_ptr<xdg::AppIcons> icons) {
  return [icons](const std::string& appId) { return icons->ForWindow({appId}); };
}

}  // namespace

struct WaylandDisplay::Private {
  // A sync request waiting for a round trip to the compositor: the first one brings in what
  // the compositor sent before the request (the loopers then work it off), the second one
  // makes sure the compositor has handled what the loopers painted.
  struct RoundTrip {
    Private* display;
    wl_callback* callback;
    uint32_t cookie;
    uint32_t client;
    bool last;
    bool drained;
  };

  Private(const char* name, const std::string& output, std::function<void()> monitorsChanged)
      : monitorsChanged(std::move(monitorsChanged)),
        output(output),
        connection(name),
        seat(windows),
        appIcons(xdg::AppIcons::FromEnvironment()),
        icons(app_icon_finder(appIcons)),
        toplevels(std::make_unique<ToplevelManager>(
            connection, icons, [this](wl_output* o) { return globals.MonitorNameOf(o); },
            [this](int shownBy, const Rect& rect) { return StripSurface(shownBy, rect); })),
        plasma(std::make_unique<PlasmaWindowManager>(
            connection, icons,
            [this](int current) {
              windows.ForEach([current](NativeWindow& w) { PostDesktopActivated(w, current); });
            },
            [this](int shownBy, const Rect& rect) { return StripSurface(shownBy, rect); })),
        globals(connection, output.empty() ? env("OS_DISPLAY_OUTPUT") : output,
                Globals::Hooks{[this](wl_seat* s, uint32_t) {
                                 seat.Attach(s);
                                 toplevels->SetSeat(s);
                               },
                               [this](zwlr_foreign_toplevel_manager_v1* manager) {
                                 toplevels->Attach(manager);
                               },
                               [this](org_kde_plasma_window_management* manager) {
                                 plasma->AttachWindows(manager);
                               },
                               [this](org_kde_plasma_virtual_desktop_management* manager) {
                                 plasma->AttachDesktops(manager);
                               },
                               [this](IPoint size) { ScreenChanged(size); },
                               [this] {
                                 windows.ForEach([](NativeWindow& w) { w.UpdateScale(); });
                                 OutputsChanged();
                               }}),
        sync(std::make_unique<backends::SyncResponder>(
            [this](uint32_t cookie, uint32_t client, bool drained) {
              std::lock_guard<std::mutex> hold(connection.Lock());
              StartRoundTrip(cookie, client, true, drained);
            })) {
    TellMissingRegistry();
    const std::string syncPath = env("OS_DISPLAY_SYNC_SOCKET");
    if (!syncPath.empty()) {
      syncSocket = std::make_unique<SyncSocket>(syncPath, [this](uint32_t cookie, uint32_t client) {
        StartRoundTrip(cookie, client, false, true);
      });
    }
    // A strip made later (for an output that came) hears the windows listed so far; the
    // registry publishes under the connection's lock, so the greeting is taken under it too.
    greeter = remote_events::SetGreeter(WINDOW_REGISTRY_EVENT, [this](int monitor) {
      std::lock_guard<std::mutex> hold(connection.Lock());
      // One greeting: a monitor is greeted once.
      std::vector<Message> listed = toplevels->Registrations();
      for (Message& m : plasma->Registrations()) listed.push_back(std::move(m));
      remote_events::Greet(monitor, listed);
    });
    reader = std::make_unique<EventReader>(connection);
    reader->Start();
  }

  // The surface of the shown window whose port is `shownBy`, and `rect` in its coordinates
  // (icon_geometry.h). Under the connection's lock.
  std::optional<SurfaceRect> StripSurface(int shownBy, const Rect& rect) {
    std::optional<SurfaceRect> found;
    windows.ForEach([&](NativeWindow& w) {
      if (found || w.Settings().eventPort != shownBy || !w.WlSurface()) return;
      found = surface_rect(w.WlSurface(), w.Geometry(), rect);
    });
    return found;
  }

  ~Private() {
    remote_events::RemoveGreeter(greeter);
    reader->Stop();
    // An answer in progress may still start a round trip; none can after this.
    sync.reset();
    toplevels.reset();
    plasma.reset();
    std::lock_guard<std::mutex> hold(connection.Lock());
    for (RoundTrip* trip : trips) {
      wl_callback_destroy(trip->callback);
      delete trip;
    }
    for (RoundTrip* trip : waiting) delete trip;
    waiting.clear();
    windows.Clear();
    connection.Flush();
  }

  // One line when the compositor lists no windows to this program, saying why where it can.
  void TellMissingRegistry() const {
    if (globals.ToplevelManager() || globals.PlasmaWindows()) return;
    if (globals.PlasmaDesktops()) {
      // KWin: it grants its window management only to programs whose installed desktop entry
      // asks for it.
      std::fprintf(stderr,
                   tr("%s: KWin does not grant org_kde_plasma_window_management to this program: "
                      "no windows to list; install its desktop entry, whose "
                      "X-KDE-Wayland-Interfaces names the interface and whose Exec= is this "
                      "program's absolute path, then restart the session (see the manual page)\n"),
                   program_invocation_short_name);
      return;
    }
    std::fprintf(stderr,
                 tr("%s: the compositor offers no foreign-toplevel manager "
                    "(zwlr_foreign_toplevel_manager_v1): no windows to list\n"),
                 program_invocation_short_name);
  }

  // A desktop's activation, posted to a window.
  static void PostDesktopActivated(const NativeWindow& window, int desktop) {
    Message activated(M_DESKTOP_ACTIVATED);
    activated.AddInt32("desktop", desktop);
    const bool shows =
        desktop < 32 && (window.Settings().desktopMask & (uint32_t(1) << desktop)) != 0;
    activated.AddBool("active", shows);
    ports::Send(window.Settings().eventPort, std::move(activated));
  }

  // For a window laid out on the screen a new size is as good as a new desktop, as on X11: the
  // current desktop is activated again, so that whatever a window does on a switch runs with the
  // new size.
  // What a popup opens from: the window that took the last press (for a tooltip, the one under
  // the pointer). Under the lock.
  NativeWindow* PopupParent(const NativeWindow& popup) {
    return windows.Find(popup.Settings().tooltip ? seat.Pointer().Focus()
                                                 : seat.Pointer().LastPress().window);
  }

  // A window's scale changed: icons come with finer pictures for the largest scale of any
  // window, so that each strip draws its own from one of them; the registries look them up
  // again when that changes. Under the lock.
  void FollowIconScale() {
    double largest = 1.0;
    windows.ForEach([&largest](NativeWindow& w) { largest = std::max(largest, w.Scale()); });
    if (!appIcons->SetFinerSide(DeviceScale(largest).Length(WINDOW_ICON_SIDE))) return;
    // The registries go before the windows as the display ends.
    if (toplevels) toplevels->IconsChanged();
    if (plasma) plasma->IconsChanged();
  }

  // The outputs' announcements came to an end: the monitors they make are told when they changed.
  void OutputsChanged() {
    std::vector<MonitorInfo> now = globals.Monitors();
    if (now == monitors) return;
    monitors = std::move(now);
    plasma->MonitorsChanged(monitors);
    if (monitorsChanged) monitorsChanged();
  }

  void ScreenChanged(IPoint size) {
    windows.ForEach([size, desktop = plasma->CurrentDesktop()](NativeWindow& window) {
      window.ScreenChanged();
      Message changed(M_SCREEN_CHANGED);
      changed.AddIPoint("resolution", size);
      ports::Send(window.Settings().eventPort, std::move(changed));
      PostDesktopActivated(window, desktop);
    });
  }

  // Sync requests are taken from the first showing of a window on: until then a program is
  // still starting (it may wait for the dock role, say), and an answer would come before its
  // window is there. Requests sent earlier wait in the socket. Under the lock.
  void TakeSyncRequests() {
    if (!syncSocket || takingSyncRequests) return;
    takingSyncRequests = true;
    reader->Add(syncSocket.get());
  }

  // Under the lock.
  void StartRoundTrip(uint32_t cookie, uint32_t client, bool last, bool drained) {
    static const wl_callback_listener listener = {[](void* data, wl_callback*, uint32_t) {
      auto* trip = static_cast<RoundTrip*>(data);
      trip->display->RoundTripDone(trip);
    }};
    auto* trip =
        new RoundTrip{this, wl_display_sync(connection.get()), cookie, client, last, drained};
    wl_callback_add_listener(trip->callback, &listener, trip);
    trips.insert(trip);
    connection.Flush();
  }

  // On the reader, under the lock.
  void RoundTripDone(RoundTrip* trip) {
    wl_callback_destroy(trip->callback);
    trips.erase(trip);
    if (!trip->last) {
      sync->Request(trip->cookie, trip->client);
    } else if (windows.AnyCommitPending()) {
      // Painted pixels wait for a frame callback: the answer waits for their commit.
      trip->callback = nullptr;
      waiting.push_back(trip);
      return;
    } else if (syncSocket) {
      syncSocket->Answer(trip->client, trip->cookie, trip->drained);
    }
    delete trip;
  }

  // A window committed; under the lock. Sync requests waiting for commits go on once none is
  // pending, with a round trip that sees the commits handled.
  void Committed() {
    if (waiting.empty() || windows.AnyCommitPending()) return;
    for (RoundTrip* trip : waiting) {
      StartRoundTrip(trip->cookie, trip->client, true, trip->drained);
      delete trip;
    }
    waiting.clear();
  }

  // Runs, on the reader under the connection's lock, when the outputs as monitors changed.
  const std::function<void()> monitorsChanged;
  std::vector<MonitorInfo> monitors;
  const std::string output;  // the one output the program keeps to; empty: every output
  WlConnection connection;
  WindowTable windows;
  SeatInput seat;
  const std::shared_ptr<xdg::AppIcons> appIcons;
  IconFinder icons;
  std::unique_ptr<ToplevelManager> toplevels;
  std::unique_ptr<PlasmaWindowManager> plasma;
  Globals globals;
  std::unique_ptr<backends::SyncResponder> sync;
  std::unique_ptr<SyncSocket> syncSocket;
  bool takingSyncRequests = false;
  std::set<RoundTrip*> trips;
  std::vector<RoundTrip*> waiting;
  std::unique_ptr<DockRole> dock;
  std::unique_ptr<EventReader> reader;
  int greeter = 0;
};

WaylandDisplay::WaylandDisplay(const char* name, const std::string& output)
    : m(std::make_unique<Private>(name, output, [this] { PostMonitorsChanged(); })) {}

WaylandDisplay::~WaylandDisplay() = default;

IPoint WaylandDisplay::ScreenSize(int) {
  std::lock_guard<std::mutex> hold(m->connection.Lock());
  return m->globals.ScreenSize();
}

std::vector<MonitorInfo> WaylandDisplay::Monitors() {
  std::lock_guard<std::mutex> hold(m->connection.Lock());
  return m->monitors;
}

int WaylandDisplay::CurrentDesktop() {
  std::lock_guard<std::mutex> hold(m->connection.Lock());
  return m->plasma->CurrentDesktop();
}

int WaylandDisplay::DesktopCount() {
  std::lock_guard<std::mutex> hold(m->connection.Lock());
  return m->plasma->DesktopCount();
}

void WaylandDisplay::MinimizeAll() {
  std::lock_guard<std::mutex> hold(m->connection.Lock());
  m->toplevels->MinimizeAll();
  m->plasma->MinimizeAll();
}

DockClaim WaylandDisplay::ClaimDock(bool replace, std::function<void()> lost) {
  std::string name;
  {
    std::lock_guard<std::mutex> hold(m->connection.Lock());
    if (m->dock) return DockClaim::GRANTED;
    // The compositor's role, or one output's for a program that keeps to it.
    name = env("XDG_RUNTIME_DIR") + "/" + m->connection.Name() +
           (m->output.empty() ? std::string() : ":" + m->output);
  }
  // Claimed before the reader looks at it: the wait for a holder to leave needs no lock.
  auto role = std::make_unique<DockRole>(name);
  const DockClaim claim = role->Claim(replace, std::move(lost));
  if (claim != DockClaim::GRANTED) return claim;
  std::lock_guard<std::mutex> hold(m->connection.Lock());
  m->dock = std::move(role);
  m->reader->Add(m->dock.get());
  return claim;
}

bool WaylandDisplay::HasRegistrar() {
  return m->globals.ToplevelManager() != nullptr || m->globals.PlasmaWindows() != nullptr;
}

NativeWindowId WaylandDisplay::CreateWindow(const NativeWindowSettings& settings) {
  std::lock_guard<std::mutex> hold(m->connection.Lock());
  const NativeWindowId id = m->windows.NextId();
  m->windows.Add(std::make_unique<NativeWindow>(
      id, settings, m->connection, m->globals,
      NativeWindow::Hooks{[this] { m->Committed(); }, [this] { m->FollowIconScale(); }}));
  return id;
}

void WaylandDisplay::SetFrame(NativeWindowId id, const Rect& frame) {
  std::lock_guard<std::mutex> hold(m->connection.Lock());
  if (NativeWindow* window = m->windows.Find(id)) window->SetFrame(frame);
}

void WaylandDisplay::SetVisible(NativeWindowId id, bool visible) {
  std::lock_guard<std::mutex> hold(m->connection.Lock());
  NativeWindow* window = m->windows.Find(id);
  if (!window || window->Visible() == visible) return;
  if (!visible) return window->Hide();
  NativeWindow::PopupAnchor anchor;
  if (window->Settings().Unmanaged()) {
    anchor.parent = m->PopupParent(*window);
    anchor.seat = m->seat.Seat();
    anchor.serial = m->seat.Pointer().LastPress().serial;
  }
  window->Show(anchor);
  if (!window->Settings().Unmanaged()) m->TakeSyncRequests();
  // A program subscribes to the window registry while it builds its first window, so
  // registrations that reached no one are published again then.
  if (!window->Settings().Unmanaged()) {
    m->toplevels->Reannounce();
    m->plasma->Reannounce();
  }
}

void WaylandDisplay::DestroyWindow(NativeWindowId id) {
  std::lock_guard<std::mutex> hold(m->connection.Lock());
  m->windows.Remove(id);
  m->connection.Flush();
}

double WaylandDisplay::WindowScale(NativeWindowId id) {
  std::lock_guard<std::mutex> hold(m->connection.Lock());
  NativeWindow* window = m->windows.Find(id);
  if (!window) return 1.0;
  // A popup not shown yet will open from the window SetVisible picks: it takes that one's scale.
  if (window->Settings().Unmanaged() && !window->Visible()) {
    if (NativeWindow* parent = m->PopupParent(*window)) return parent->Scale();
  }
  return window->Scale();
}

void WaylandDisplay::Present(NativeWindowId id, const Surface& surface, const Rect& area) {
  std::lock_guard<std::mutex> hold(m->connection.Lock());
  if (NativeWindow* window = m->windows.Find(id)) window->Present(surface, area);
}

}  // namespace os
