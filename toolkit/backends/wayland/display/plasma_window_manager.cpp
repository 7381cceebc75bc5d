// KWin's windows as registry entries, their ports as requests, its virtual desktops as desktops.
#include "backends/wayland/display/plasma_window_manager.h"

#include <algorithm>
#include <mutex>
#include <string_view>

#include "backends/wayland/display/protocols.h"
#include "backends/wayland/display/wl_connection.h"
#include "platform/window_requests.h"

namespace os::wayland {

// Follows KWin's windows and virtual desktops and turns messages sent to a window's port into
// protocol requests. WindowAnnounced makes a proxy, a PlasmaWindow and a Link for a window; its
// later events find the PlasmaWindow by the proxy. The Link is shared with the request port, which
// can outlive both window and manager: its window goes null at the unmapping and its connection
// when the manager is destroyed, so a late request does nothing. Where both locks are held, the
// link's is taken before the connection's.
struct PlasmaWindowManager::Link {
  // Guards `connection`, which the manager clears as it goes.
  std::mutex lock;
  // Null once the manager's destructor has begun with this link. Deliver holds `lock` for its
  // whole run, so the destructor waits for a request in progress.
  WlConnection* connection = nullptr;
  // Under the connection's lock: null once the window is gone.
  org_kde_plasma_window* window = nullptr;
  // A copy of the manager's finder, so that a rectangle sent late does not reach back into the
  // manager.
  SurfaceFinder strips;
  // Under the connection's lock.
  IconGeometry geometry;
};

namespace {

// Tells the window where its button is now (icon_geometry.h). Under the connection's lock.
void tell_rectangle(PlasmaWindowManager::Link& link) {
  org_kde_plasma_window* w = link.window;
  // The window may have been unmapped while the rectangle waited for room.
  if (!w) return;
  // The protocol's coordinates are unsigned: surface_rect keeps the rectangle on the strip.
  link.geometry.Tell(
      link.strips, {[w](const SurfaceRect& r) {
                      org_kde_plasma_window_set_minimized_geometry(w, r.surface, uint32_t(r.x),
                                                                   uint32_t(r.y), uint32_t(r.width),
                                                                   uint32_t(r.height));
                    },
                    [w](wl_surface* s) { org_kde_plasma_window_unset_minimized_geometry(w, s); }});
}

constexpr uint32_t WINDOWS_BY_UUID_VERSION = 13;  // window_with_uuid and get_window_by_uuid
constexpr uint32_t WINDOW_DESTRUCTOR_VERSION = 4;

class WindowRequests : public PortSink {
 public:
  explicit WindowRequests(std::shared_ptr<PlasmaWindowManager::Link> link)
      : m_link(std::move(link)) {}

  void Deliver(Message&& message) override {
    // Held to the end, not just for the check: it keeps the manager from going, and so the
    // connection reference below valid.
    std::lock_guard<std::mutex> linked(m_link->lock);
    if (!m_link->connection) return;
    WlConnection& c = *m_link->connection;
    std::lock_guard<std::mutex> hold(c.Lock());
    org_kde_plasma_window* w = m_link->window;
    if (!w) return;
    switch (message.GetCode()) {
      case WINDOW_REQUEST_RAISE:
        // The second argument names the flags to change and the third gives their new values:
        // minimized is cleared and active set in one request, and the other states stay as they
        // are.
        org_kde_plasma_window_set_state(w, PLASMA_STATE_MINIMIZED | PLASMA_STATE_ACTIVE,
                                        PLASMA_STATE_ACTIVE);
        break;
      case WINDOW_REQUEST_MINIMIZE:
        org_kde_plasma_window_set_state(w, PLASMA_STATE_MINIMIZED, PLASMA_STATE_MINIMIZED);
        break;
      case WINDOW_REQUEST_CLOSE:
        org_kde_plasma_window_close(w);
        break;
      case WINDOW_REQUEST_ICON_GEOMETRY:
        // A burst of windows moves every button: these wait while the socket is full.
        if (m_link->geometry.Take(message)) {
          // The closure owns a share of the Link, so it stays valid if this port goes first. It
          // reads the window only when it runs, and finds null if that was unmapped meanwhile.
          c.SendWhenRoom(m_link.get(), [link = m_link] { tell_rectangle(*link); });
        }
        // Skips the Flush below: the sending is left to SendWhenRoom.
        return;
      default:
        return;
    }
    c.Flush();
  }

 private:
  const std::shared_ptr<PlasmaWindowManager::Link> m_link;
};

PlasmaWindowManager* self(void* data) {
  return static_cast<PlasmaWindowManager*>(data);
}

// A string_view must not be built from a null pointer, so null becomes the empty text.
std::string_view text(const char* s) {
  return s ? std::string_view(s) : std::string_view();
}

// Runs `event` on the PlasmaWindow that belongs to the proxy and drops it when there is none. It
// runs before the listener returns, which matters because libwayland's string arguments last only
// that long.
template <typename Event>
void on(void* data, org_kde_plasma_window* w, Event event) {
  if (PlasmaWindow* window = self(data)->Find(w)) event(*window);
}

// Events of no interest get an empty function and not null, since libwayland aborts when an event
// arrives for a null entry.
const org_kde_plasma_window_listener window_listener = {
    .title_changed =
        [](void* data, org_kde_plasma_window* w, const char* title) {
          on(data, w, [title](PlasmaWindow& p) { p.Title(text(title)); });
        },
    .app_id_changed =
        [](void* data, org_kde_plasma_window* w, const char* appId) {
          on(data, w, [appId](PlasmaWindow& p) { p.AppId(text(appId)); });
        },
    .state_changed =
        [](void* data, org_kde_plasma_window* w, uint32_t flags) {
          on(data, w, [flags](PlasmaWindow& p) { p.State(flags); });
        },
    .virtual_desktop_changed = [](void*, org_kde_plasma_window*, int32_t) {},
    .themed_icon_name_changed =
        [](void* data, org_kde_plasma_window* w, const char* name) {
          on(data, w, [name](PlasmaWindow& p) { p.ThemedIconName(text(name)); });
        },
    .unmapped = [](void* data, org_kde_plasma_window* w) { self(data)->WindowUnmapped(w); },
    .initial_state =
        [](void* data, org_kde_plasma_window* w) {
          on(data, w, [](PlasmaWindow& p) { p.InitialState(); });
        },
    .parent_window = [](void*, org_kde_plasma_window*, org_kde_plasma_window*) {},
    .geometry =
        [](void* data, org_kde_plasma_window* w, int32_t x, int32_t y, uint32_t width,
           uint32_t height) {
          on(data, w, [=](PlasmaWindow& p) { p.Geometry(x, y, width, height); });
        },
    .icon_changed = [](void*, org_kde_plasma_window*) {},
    .pid_changed = [](void* data, org_kde_plasma_window* w,
                      uint32_t pid) { on(data, w, [pid](PlasmaWindow& p) { p.Pid(pid); }); },
    .virtual_desktop_entered =
        [](void* data, org_kde_plasma_window* w, const char* id) {
          on(data, w, [id](PlasmaWindow& p) { p.EnteredDesktop(text(id)); });
        },
    .virtual_desktop_left =
        [](void* data, org_kde_plasma_window* w, const char* id) {
          on(data, w, [id](PlasmaWindow& p) { p.LeftDesktop(text(id)); });
        },
    .application_menu = [](void*, org_kde_plasma_window*, const char*, const char*) {},
    .activity_entered = [](void*, org_kde_plasma_window*, const char*) {},
    .activity_left = [](void*, org_kde_plasma_window*, const char*) {},
    .resource_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
};

const org_kde_plasma_window_management_listener manager_listener = {
    .show_desktop_changed = [](void*, org_kde_plasma_window_management*, uint32_t) {},
    .window =
        [](void* data, org_kde_plasma_window_management* m, uint32_t id) {
          // Before windows had uuids; a newer manager announces each with its uuid instead.
          if (org_kde_plasma_window_management_get_version(m) < WINDOWS_BY_UUID_VERSION)
            self(data)->WindowAnnounced(id, nullptr);
        },
    .stacking_order_changed = [](void*, org_kde_plasma_window_management*, wl_array*) {},
    .stacking_order_uuid_changed = [](void*, org_kde_plasma_window_management*, const char*) {},
    .window_with_uuid = [](void* data, org_kde_plasma_window_management*, uint32_t id,
                           const char* uuid) { self(data)->WindowAnnounced(id, uuid); },
};

// The id is known already, as DesktopCreated asked for the proxy by it. The proxy is destroyed on
// the manager's desktop_removed and not on `removed` here.
const org_kde_plasma_virtual_desktop_listener desktop_listener = {
    .desktop_id = [](void*, org_kde_plasma_virtual_desktop*, const char*) {},
    .name = [](void*, org_kde_plasma_virtual_desktop*, const char*) {},
    .activated = [](void* data,
                    org_kde_plasma_virtual_desktop* d) { self(data)->DesktopActivated(d); },
    .deactivated = [](void*, org_kde_plasma_virtual_desktop*) {},
    .done = [](void* data, org_kde_plasma_virtual_desktop*) { self(data)->DesktopsDone(); },
    .removed = [](void*, org_kde_plasma_virtual_desktop*) {},
};

const org_kde_plasma_virtual_desktop_management_listener desktop_manager_listener = {
    .desktop_created = [](void* data, org_kde_plasma_virtual_desktop_management*, const char* id,
                          uint32_t position) { self(data)->DesktopCreated(id, position); },
    .desktop_removed = [](void* data, org_kde_plasma_virtual_desktop_management*,
                          const char* id) { self(data)->DesktopRemoved(id); },
    .done = [](void* data,
               org_kde_plasma_virtual_desktop_management*) { self(data)->DesktopsDone(); },
    .rows = [](void*, org_kde_plasma_virtual_desktop_management*, uint32_t) {},
};

// Objects older than the destructor request must not be sent it, as an unknown request is a
// protocol error; for them only the client's side is freed.
void destroy_window(org_kde_plasma_window* window) {
  if (org_kde_plasma_window_get_version(window) >= WINDOW_DESTRUCTOR_VERSION) {
    org_kde_plasma_window_destroy(window);
  } else {
    wl_proxy_destroy(reinterpret_cast<wl_proxy*>(window));
  }
}

}  // namespace

PlasmaWindowManager::PlasmaWindowManager(WlConnection& connection, IconFinder icons,
                                         std::function<void(int)> desktopSwitched,
                                         SurfaceFinder strips)
    : m_connection(connection),
      m_icons(std::move(icons)),
      m_desktopSwitched(std::move(desktopSwitched)),
      m_strips(std::move(strips)) {}

PlasmaWindowManager::~PlasmaWindowManager() {
  // Every link is cut before the connection's lock is taken. Deliver takes the link's lock and
  // then the connection's, so taking a link's lock inside the connection's here could deadlock.
  for (auto& [proxy, entry] : m_windows) {
    std::lock_guard<std::mutex> linked(entry.link->lock);
    entry.link->connection = nullptr;
  }
  std::lock_guard<std::mutex> hold(m_connection.Lock());
  for (auto& [proxy, entry] : m_windows) {
    // A rectangle still waiting for room is not sent on a destroyed window.
    entry.link->window = nullptr;
    destroy_window(proxy);
  }
  m_windows.clear();
  // The objects obtained from the two managers go before the managers themselves.
  for (const Desktop& d : m_desktopProxies) org_kde_plasma_virtual_desktop_destroy(d.proxy);
  if (m_manager) org_kde_plasma_window_management_destroy(m_manager);
  if (m_desktopManager) org_kde_plasma_virtual_desktop_management_destroy(m_desktopManager);
}

void PlasmaWindowManager::AttachWindows(org_kde_plasma_window_management* manager) {
  m_manager = manager;
  org_kde_plasma_window_management_add_listener(manager, &manager_listener, this);
}

void PlasmaWindowManager::AttachDesktops(org_kde_plasma_virtual_desktop_management* manager) {
  m_desktopManager = manager;
  org_kde_plasma_virtual_desktop_management_add_listener(manager, &desktop_manager_listener, this);
}

void PlasmaWindowManager::WindowAnnounced(uint32_t id, const char* uuid) {
  if (!m_manager) return;
  // Only window_with_uuid passes a uuid; the older event passes null and the window is fetched by
  // its number.
  org_kde_plasma_window* proxy =
      uuid ? org_kde_plasma_window_management_get_window_by_uuid(m_manager, uuid)
           : org_kde_plasma_window_management_get_window(m_manager, id);
  auto link = std::make_shared<Link>();
  link->connection = &m_connection;
  link->window = proxy;
  link->strips = m_strips;
  // The number comes from a counter of this manager and not from KWin's id, so no two of its
  // windows share a name.
  auto window = std::make_unique<PlasmaWindow>("kde-" + std::to_string(m_nextId++),
                                               std::make_shared<WindowRequests>(link), m_icons,
                                               m_desktops, m_monitors);
  m_windows[proxy] = Entry{std::move(window), link};
  // m_order keeps the order of announcement, in which the loops below visit the windows. It must
  // hold the same proxies as m_windows: m_windows[proxy] with an unknown key would insert an entry
  // with a null window, which those loops then dereference.
  m_order.push_back(proxy);
  org_kde_plasma_window_add_listener(proxy, &window_listener, this);
}

PlasmaWindow* PlasmaWindowManager::Find(org_kde_plasma_window* window) {
  auto it = m_windows.find(window);
  return it == m_windows.end() ? nullptr : it->second.window.get();
}

void PlasmaWindowManager::WindowUnmapped(org_kde_plasma_window* window) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  it->second.window->Unmapped();
  // Cleared before the proxy is destroyed, so a request or a waiting rectangle that comes later
  // finds null and not a dangling pointer.
  it->second.link->window = nullptr;
  m_windows.erase(it);
  m_order.erase(std::remove(m_order.begin(), m_order.end(), window), m_order.end());
  destroy_window(window);
}

void PlasmaWindowManager::IconsChanged() {
  for (org_kde_plasma_window* proxy : m_order) m_windows[proxy].window->IconsChanged();
}

void PlasmaWindowManager::Reannounce() {
  for (org_kde_plasma_window* proxy : m_order) m_windows[proxy].window->Reannounce();
}

std::vector<Message> PlasmaWindowManager::Registrations() {
  std::vector<Message> registrations;
  for (org_kde_plasma_window* proxy : m_order) {
    // A window without a greeting is left out, so the result can be shorter than m_order.
    if (std::optional<Message> registration = m_windows[proxy].window->Greeting())
      registrations.push_back(std::move(*registration));
  }
  return registrations;
}

void PlasmaWindowManager::MinimizeAll() {
  // One bit a desktop: with desktop 2 current this is 4, so a window with mask 6 (desktops 1 and
  // 2) is minimized and one with mask 2 is not. Widened before the shift, which an int could not
  // hold for high desktop numbers.
  const int64_t current = int64_t(1) << m_desktops.Current();
  for (org_kde_plasma_window* proxy : m_order) {
    const PlasmaWindow& window = *m_windows[proxy].window;
    if (!window.Listed() || (window.Flags() & PLASMA_STATE_MINIMIZED)) continue;
    if (!(window.DesktopMask() & current)) continue;
    org_kde_plasma_window_set_state(proxy, PLASMA_STATE_MINIMIZED, PLASMA_STATE_MINIMIZED);
  }
  m_connection.Flush();
}

void PlasmaWindowManager::MonitorsChanged(std::vector<MonitorInfo> monitors) {
  // The new list is in place before the first window is told of it.
  m_monitors = std::move(monitors);
  for (org_kde_plasma_window* proxy : m_order) m_windows[proxy].window->MonitorsChanged();
}

void PlasmaWindowManager::DesktopCreated(const char* id, uint32_t position) {
  if (!id || !m_desktopManager) return;
  m_desktops.Created(id, position);
  org_kde_plasma_virtual_desktop* proxy =
      org_kde_plasma_virtual_desktop_management_get_virtual_desktop(m_desktopManager, id);
  m_desktopProxies.push_back(Desktop{id, proxy});
  org_kde_plasma_virtual_desktop_add_listener(proxy, &desktop_listener, this);
}

void PlasmaWindowManager::DesktopRemoved(const char* id) {
  if (!id) return;
  m_desktops.Removed(id);
  auto it = std::find_if(m_desktopProxies.begin(), m_desktopProxies.end(),
                         [id](const Desktop& d) { return d.id == id; });
  if (it == m_desktopProxies.end()) return;
  org_kde_plasma_virtual_desktop_destroy(it->proxy);
  m_desktopProxies.erase(it);
}

void PlasmaWindowManager::DesktopActivated(org_kde_plasma_virtual_desktop* desktop) {
  for (const Desktop& d : m_desktopProxies) {
    // The event names only the proxy, while m_desktops goes by id. An unknown proxy activates
    // nothing.
    if (d.proxy == desktop) m_desktops.Activated(d.id);
  }
  // KWin sends no done after a switch: it takes effect now.
  DesktopsDone();
}

void PlasmaWindowManager::DesktopsDone() {
  // Done on each call, even when the current desktop is the same: desktops may have been added or
  // removed.
  for (org_kde_plasma_window* proxy : m_order) m_windows[proxy].window->DesktopsChanged();
  const int current = m_desktops.Current();
  // A single switch can lead here more than once, by the activation and by a done event; the
  // callback runs only when the number differs from the last one reported.
  if (current == m_shownCurrent) return;
  m_shownCurrent = current;
  if (m_desktopSwitched) m_desktopSwitched(current);
}

}  // namespace os::wayland
