// Foreign toplevels: the manager's handles as registry entries, their ports as requests.
#include "backends/wayland/display/toplevel_manager.h"

#include <mutex>

#include "backends/wayland/display/protocols.h"
#include "backends/wayland/display/wl_connection.h"
#include "platform/window_requests.h"

namespace os::wayland {

// Turns the compositor's toplevel handles into entries of a list and sends window requests back to
// those handles. Events arrive through the listener tables, which look the handle up in the
// manager's map and pass the news to its ForeignToplevel. Requests go the other way, through a
// HandleRequests sink that shares this Link with the manager and may outlive it. The sink takes
// the link's lock first and the connection's lock second; code that holds the connection's lock
// must therefore not wait for a link's lock. A null connection means the manager is gone, a null
// handle that the toplevel is.
struct ToplevelManager::Link {
  // Guards `connection`, which the manager clears as it goes.
  std::mutex lock;
  WlConnection* connection = nullptr;
  // Under the connection's lock: null once the toplevel closed.
  zwlr_foreign_toplevel_handle_v1* handle = nullptr;
  wl_seat* seat = nullptr;
  SurfaceFinder strips;
  // Under the connection's lock.
  IconGeometry geometry;
};

namespace {

// Tells the toplevel where its button is now (icon_geometry.h). Under the connection's lock.
void tell_rectangle(ToplevelManager::Link& link) {
  // Read when the rectangle is sent, not when it was requested: the toplevel may have closed
  // during the wait for room.
  zwlr_foreign_toplevel_handle_v1* h = link.handle;
  if (!h) return;
  link.geometry.Tell(
      link.strips,
      {[h](const SurfaceRect& r) {
         zwlr_foreign_toplevel_handle_v1_set_rectangle(h, r.surface, r.x, r.y, r.width, r.height);
       },
       // The protocol's way to withdraw: a rectangle of no size.
       [h](wl_surface* s) { zwlr_foreign_toplevel_handle_v1_set_rectangle(h, s, 0, 0, 0, 0); }});
}

// The receiving end of a toplevel's port. It runs on the sender's thread, so it reaches the
// connection and the handle only under their locks.
class HandleRequests : public PortSink {
 public:
  explicit HandleRequests(std::shared_ptr<ToplevelManager::Link> link) : m_link(std::move(link)) {}

  void Deliver(Message&& message) override {
    // Held for the whole delivery, so that the manager's destructor, which needs this lock to
    // clear the connection, waits until the request is through.
    std::lock_guard<std::mutex> linked(m_link->lock);
    if (!m_link->connection) return;
    WlConnection& c = *m_link->connection;
    std::lock_guard<std::mutex> hold(c.Lock());
    // Fetched only under the connection's lock, since Closed clears and destroys the handle on the
    // reader's thread.
    zwlr_foreign_toplevel_handle_v1* h = m_link->handle;
    if (!h) return;
    switch (message.GetCode()) {
      case WINDOW_REQUEST_RAISE:
        zwlr_foreign_toplevel_handle_v1_unset_minimized(h);
        if (m_link->seat) zwlr_foreign_toplevel_handle_v1_activate(h, m_link->seat);
        break;
      case WINDOW_REQUEST_MINIMIZE:
        zwlr_foreign_toplevel_handle_v1_set_minimized(h);
        break;
      case WINDOW_REQUEST_CLOSE:
        zwlr_foreign_toplevel_handle_v1_close(h);
        break;
      case WINDOW_REQUEST_ICON_GEOMETRY:
        // A burst of windows moves every button: these wait while the socket is full.
        if (m_link->geometry.Take(message)) {
          // The callback owns a share of the link, which keeps it alive until there is room, even
          // if this sink goes first.
          c.SendWhenRoom(m_link.get(), [link = m_link] { tell_rectangle(*link); });
        }
        // SendWhenRoom sees to the sending, so this case skips the flush below.
        return;
      default:
        return;
    }
    c.Flush();
  }

 private:
  const std::shared_ptr<ToplevelManager::Link> m_link;
};

ToplevelManager* self(void* data) {
  return static_cast<ToplevelManager*>(data);
}

// Maps null to an empty view, because a string_view must not be built from a null pointer.
std::string_view text(const char* s) {
  return s ? std::string_view(s) : std::string_view();
}

void on_title(void* data, zwlr_foreign_toplevel_handle_v1* h, const char* title) {
  if (ForeignToplevel* t = self(data)->Find(h)) t->Title(text(title));
}
void on_app_id(void* data, zwlr_foreign_toplevel_handle_v1* h, const char* appId) {
  if (ForeignToplevel* t = self(data)->Find(h)) t->AppId(text(appId));
}
void on_output_enter(void* data, zwlr_foreign_toplevel_handle_v1* h, wl_output* output) {
  self(data)->OutputEntered(h, output, true);
}
void on_output_leave(void* data, zwlr_foreign_toplevel_handle_v1* h, wl_output* output) {
  self(data)->OutputEntered(h, output, false);
}
void on_state(void* data, zwlr_foreign_toplevel_handle_v1* h, wl_array* state) {
  if (ForeignToplevel* t = self(data)->Find(h)) {
    // A wl_array gives its size in bytes: two 32-bit states arrive as a span of 8.
    t->State(std::span<const uint8_t>(static_cast<const uint8_t*>(state->data), state->size));
  }
}
void on_done(void* data, zwlr_foreign_toplevel_handle_v1* h) {
  if (ForeignToplevel* t = self(data)->Find(h)) t->Done();
}
void on_closed(void* data, zwlr_foreign_toplevel_handle_v1* h) {
  self(data)->Closed(h);
}
// Does nothing, but has to exist: libwayland aborts when an event meets an empty listener slot.
void on_parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

// Filled by position, in the protocol's order of events. Several handlers have the same signature,
// so swapping on_title and on_app_id, say, would still compile.
const zwlr_foreign_toplevel_handle_v1_listener handle_listener = {
    on_title, on_app_id, on_output_enter, on_output_leave, on_state, on_done, on_closed, on_parent};

void on_toplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                 zwlr_foreign_toplevel_handle_v1* handle) {
  self(data)->Announced(handle);
}
void on_finished(void* data, zwlr_foreign_toplevel_manager_v1*) {
  self(data)->Finished();
}

const zwlr_foreign_toplevel_manager_v1_listener manager_listener = {on_toplevel, on_finished};

}  // namespace

ToplevelManager::ToplevelManager(WlConnection& connection, IconFinder icons,
                                 std::function<std::string(wl_output*)> outputName,
                                 SurfaceFinder strips)
    : m_outputName(std::move(outputName)),
      m_strips(std::move(strips)),
      m_connection(connection),
      m_list(std::move(icons)) {}

// Works in two passes. The first takes each link's lock without the connection's, as a request in
// progress holds the former while it waits for the latter; taking them the other way round could
// deadlock.
ToplevelManager::~ToplevelManager() {
  for (auto& [handle, entry] : m_handles) {
    std::lock_guard<std::mutex> linked(entry.link->lock);
    entry.link->connection = nullptr;
  }
  std::lock_guard<std::mutex> hold(m_connection.Lock());
  for (auto& [handle, entry] : m_handles) {
    m_list.Remove(*entry.toplevel);
    // A rectangle still waiting for room is not sent on a destroyed handle.
    entry.link->handle = nullptr;
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
  }
  if (m_manager) zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
}

void ToplevelManager::Attach(zwlr_foreign_toplevel_manager_v1* manager) {
  m_manager = manager;
  zwlr_foreign_toplevel_manager_v1_add_listener(manager, &manager_listener, this);
}

void ToplevelManager::Announced(zwlr_foreign_toplevel_handle_v1* handle) {
  auto link = std::make_shared<Link>();
  link->connection = &m_connection;
  link->handle = handle;
  link->seat = m_seat;
  link->strips = m_strips;
  // The list owns the toplevel and the map only points to it, so an entry must leave the map
  // whenever its toplevel leaves the list.
  ForeignToplevel& toplevel = m_list.Add(std::make_shared<HandleRequests>(link));
  m_handles[handle] = Entry{&toplevel, link};
  // Added while the announcing event is still being handled, since libwayland discards the events
  // of an object that has no listener.
  zwlr_foreign_toplevel_handle_v1_add_listener(handle, &handle_listener, this);
}

// Gives null for a handle that is not in the map; the listeners then ignore the event.
ForeignToplevel* ToplevelManager::Find(zwlr_foreign_toplevel_handle_v1* handle) {
  auto it = m_handles.find(handle);
  return it == m_handles.end() ? nullptr : it->second.toplevel;
}

void ToplevelManager::Closed(zwlr_foreign_toplevel_handle_v1* handle) {
  auto it = m_handles.find(handle);
  if (it == m_handles.end()) return;
  // Told first, while the toplevel still exists: Remove below takes it off the list. The link's
  // handle is cleared before the destroy, so that no later request or waiting rectangle uses it.
  it->second.toplevel->Closed();
  it->second.link->handle = nullptr;
  m_list.Remove(*it->second.toplevel);
  m_handles.erase(it);
  zwlr_foreign_toplevel_handle_v1_destroy(handle);
}

void ToplevelManager::OutputEntered(zwlr_foreign_toplevel_handle_v1* handle, wl_output* output,
                                    bool entered) {
  auto it = m_handles.find(handle);
  if (it == m_handles.end()) return;
  std::vector<wl_output*>& outputs = it->second.outputs;
  // Erased in both cases, so a repeated enter lists an output once: entering A while on A and B
  // gives B, A, and leaving A then gives B.
  std::erase(outputs, output);
  if (entered) outputs.push_back(output);
  std::vector<std::string> names;
  for (wl_output* o : outputs) {
    // An output without a known name stays in the list but is left out of the names, so a later
    // event can still pick its name up.
    std::string name = m_outputName ? m_outputName(o) : std::string();
    if (!name.empty()) names.push_back(std::move(name));
  }
  it->second.toplevel->Monitors(std::move(names));
}

std::vector<Message> ToplevelManager::Registrations() {
  std::vector<Message> registrations;
  m_list.ForEach([&](ForeignToplevel& toplevel) {
    // A toplevel that has no greeting to give is left out.
    if (std::optional<Message> registration = toplevel.Greeting()) {
      registrations.push_back(std::move(*registration));
    }
  });
  return registrations;
}

void ToplevelManager::Finished() {
  // The compositor sends no further toplevels; the handles there are stay until they close.
  if (m_manager) zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
  // Keeps the destructor from destroying the manager a second time.
  m_manager = nullptr;
}

void ToplevelManager::MinimizeAll() {
  for (auto& [handle, entry] : m_handles) {
    if (entry.toplevel->Listed()) zwlr_foreign_toplevel_handle_v1_set_minimized(handle);
  }
  // One flush sends the requests for all the toplevels together.
  m_connection.Flush();
}

}  // namespace os::wayland
