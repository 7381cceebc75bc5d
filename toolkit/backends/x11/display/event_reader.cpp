// The reader thread: X events in, toolkit messages out.
#include "backends/x11/display/event_reader.h"

#include <malloc.h>
#include <xcb/randr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

#include "backends/common/keysyms.h"
#include "backends/common/sync_responder.h"
#include "backends/x11/display/dock_selection.h"
#include "backends/x11/display/event_translation.h"
#include "backends/x11/display/screen_scale.h"
#include "backends/x11/display/window_table.h"
#include "backends/x11/protocol/x_connection.h"
#include "core/ports.h"
#include "core/post_batch.h"
#include "core/translation.h"
#include "display/display.h"
#include "platform/remote_events.h"
#include "render/pixel_rect.h"

namespace os::x11 {
namespace {

// Errors that only say a window went away before a request about it arrived; nothing to report.
bool about_a_gone_window(uint8_t code) {
  return code == XCB_WINDOW || code == XCB_DRAWABLE || code == XCB_G_CONTEXT;
}

void post(int port, Message message) {
  ports::Send(port, std::move(message));
}

using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

}  // namespace

EventReader::EventReader(XConnection& x, const Atoms& atoms, DesktopState& desktop,
                         ScreenScale& scale, WindowTable& windows, SyncResponder& sync,
                         DockSelection& dock, xcb_window_t wakeWindow, MonitorList& monitors,
                         std::function<void()> monitorsChanged)
    : m_x(x),
      m_atoms(atoms),
      m_desktop(desktop),
      m_scale(scale),
      m_windows(windows),
      m_sync(sync),
      m_dock(dock),
      m_wakeWindow(wakeWindow),
      m_markers(x, atoms, wakeWindow),
      m_clients(
          x, atoms, desktop, monitors,
          [this](ClientRegistry::Step step) { m_markers.After(std::move(step)); },
          [&scale] { return scale.Get(); }),
      m_root(x, atoms, desktop, scale, windows, m_clients, m_markers, monitors,
             std::move(monitorsChanged)),
      m_keyboard(x.get()) {}

EventReader::~EventReader() {
  Stop();
}

void EventReader::Launch() {
  m_thread = std::thread([this] {
    m_started.wait(false);
    if (!m_stopping) Run();
  });
}

void EventReader::ReadKeyboard(const ReplySteps& afterReplies) {
  m_keyboard.Read(afterReplies);
}

void EventReader::Start(uint8_t randrEvent) {
  m_randrEvent = randrEvent;
  if (!m_thread.joinable()) Launch();
  m_started = true;
  m_started.notify_one();
}

void EventReader::Stop() {
  if (!m_thread.joinable()) return;
  m_stopping = true;
  if (m_started) {
    m_markers.Send(ReplyMarkers::STOP);
  } else {
    m_started = true;
    m_started.notify_one();
  }
  m_thread.join();
}

void EventReader::Greet(int monitor) {
  m_markers.Send(ReplyMarkers::GREET, static_cast<uint32_t>(monitor));
}

void EventReader::WindowShown() {
  m_markers.Send(ReplyMarkers::SHOWN);
}

void EventReader::SyncRequested(uint32_t cookie, uint32_t replyTo) {
  m_clients.SendPacedReads();
  RequestSync(cookie, replyTo);
}

void EventReader::RequestSync(uint32_t cookie, uint32_t replyTo) {
  if (!m_markers.Waiting()) return m_sync.Request(cookie, replyTo);
  // Steps may queue further steps; the request goes behind whatever is queued when it runs.
  m_markers.After([this, cookie, replyTo] { RequestSync(cookie, replyTo); });
}

void EventReader::Ungrab(xcb_connection_t* c) {
  xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
  xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
}

void EventReader::Run() {
  // The windows there already are registered from the first list, in its order, with icons for
  // the scale read at the start.
  m_clients.ScaleChanged(m_scale.Get());
  m_clients.ClientListChanged();
  m_clients.ActiveWindowChanged();
  for (;;) {
    // What the batch asked for goes out at once, behind one marker for all its steps.
    m_markers.Seal();
    GiveBackMemory();
    const std::optional<ClientRegistry::Clock::time_point> due = m_clients.PacedReadsDue();
    if (due && !m_markers.Waiting()) {
      // Under a stream of changes the reader sleeps until the paced reads are due, then takes
      // every event that came meanwhile in one batch, reading on until the connection has no
      // more, and sends the reads: a wake-up a pace, not one an event. Input and sync requests
      // wait a pace at most. Replies that steps wait for are taken as they come, not a pace
      // later: while any are on their way, the reader waits on the connection as always.
      std::this_thread::sleep_until(*due);
      const PostBatch posts;
      for (Event event(xcb_poll_for_event(m_x.get()), &std::free); event;
           event.reset(xcb_poll_for_event(m_x.get()))) {
        if (IsStop(event.get())) return;
        HandleGuarded(event.get());
        ++m_eventsSinceTrim;
      }
      m_clients.SendPacedReads();
      continue;
    }
    Event event(xcb_wait_for_event(m_x.get()), &std::free);
    if (!event) {
      const int error = xcb_connection_has_error(m_x.get());
      m_x.Lost(error ? connection_error_text(error) : tr("the event queue ended"));
    }
    // The batch: this event and those xcb has read with it, without reading more. The loopers it
    // posts to wake once, at its end.
    const PostBatch posts;
    do {
      if (IsStop(event.get())) return;
      HandleGuarded(event.get());
      ++m_eventsSinceTrim;
      event.reset(xcb_poll_for_queued_event(m_x.get()));
    } while (event);
  }
}

bool EventReader::IsStop(const xcb_generic_event_t* event) const {
  const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
  return (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && m_markers.Carries(*client) &&
         client->data.data32[0] == ReplyMarkers::STOP && m_stopping;
}

void EventReader::HandleGuarded(const xcb_generic_event_t* event) {
  try {
    Handle(event);
  } catch (const std::exception& e) {
    std::fprintf(stderr, tr("%s: X event %d: %s\n"), program_invocation_short_name,
                 event->response_type & 0x7f, e.what());
  } catch (...) {
    std::fprintf(stderr, tr("%s: X event %d: unknown failure\n"), program_invocation_short_name,
                 event->response_type & 0x7f);
  }
}

void EventReader::GiveBackMemory() {
  // A burst leaves the allocator holding what its queues and replies took; once the reader has
  // caught up, that goes back to the system. Only after a burst: trimming walks the heap.
  if (m_eventsSinceTrim < TRIM_AFTER_EVENTS || m_markers.Waiting()) return;
  m_eventsSinceTrim = 0;
  malloc_trim(0);
}

void EventReader::Handle(const xcb_generic_event_t* event) {
  if (m_dock.Handle(event)) return;
  const uint8_t type = event->response_type & 0x7f;
  switch (type) {
    case 0:
      return HandleError(reinterpret_cast<const xcb_generic_error_t*>(event));
    case XCB_EXPOSE:
      return HandleExpose(reinterpret_cast<const xcb_expose_event_t*>(event));
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
      return HandleButton(reinterpret_cast<const xcb_button_press_event_t*>(event),
                          type == XCB_BUTTON_PRESS);
    case XCB_MOTION_NOTIFY:
      return HandleMotion(reinterpret_cast<const xcb_motion_notify_event_t*>(event));
    case XCB_LEAVE_NOTIFY:
      return HandleLeave(reinterpret_cast<const xcb_leave_notify_event_t*>(event));
    case XCB_KEY_PRESS:
      return HandleKey(reinterpret_cast<const xcb_key_press_event_t*>(event));
    case XCB_CLIENT_MESSAGE:
      return HandleClientMessage(reinterpret_cast<const xcb_client_message_event_t*>(event));
    case XCB_PROPERTY_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (e->window != m_x.Root()) return m_clients.PropertyChanged(e->window, e->atom);
      return m_root.PropertyChanged(e->atom);
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
      if (e->window == m_x.Root()) return m_root.ScreenMayHaveChanged();
      return m_clients.GeometryChanged(e->window);
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
      m_desktop.WindowDestroyed(e->window);
      return;
    }
    case XCB_MAPPING_NOTIFY:
      if (KeyboardMap::ChangesKeys(*reinterpret_cast<const xcb_mapping_notify_event_t*>(event))) {
        m_keyboard.Read([this](std::function<void()> step) { m_markers.After(std::move(step)); });
      }
      return;
    default:
      if (m_randrEvent != 0 && type == m_randrEvent + XCB_RANDR_SCREEN_CHANGE_NOTIFY) {
        m_root.ScreenMayHaveChanged();
      } else if (m_randrEvent != 0 && type == m_randrEvent + XCB_RANDR_NOTIFY) {
        // A CRTC or output that changed: a monitor may have come, gone or moved.
        m_root.MonitorsMayHaveChanged();
      }
      return;
  }
}

Message EventReader::PointerMessage(int code, int16_t x, int16_t y) const {
  const DeviceScale scale = m_scale.Get();
  Message m(code);
  m.AddPoint("where", Point(scale.ToLogical(float(x)), scale.ToLogical(float(y))));
  return m;
}

void EventReader::HandleError(const xcb_generic_error_t* error) {
  if (about_a_gone_window(error->error_code)) return;
  std::fprintf(stderr, tr("%s: X error %d in request %d.%d\n"), program_invocation_short_name,
               error->error_code, error->major_code, error->minor_code);
}

void EventReader::HandleExpose(const xcb_expose_event_t* e) {
  Rect& area = m_exposed[e->window];
  area = area | Rect(e->x, e->y, e->x + e->width - 1, e->y + e->height - 1);
  if (e->count != 0) return;
  const Rect exposed = area;
  m_exposed.erase(e->window);
  std::shared_ptr<NativeWindow> window = m_windows.Find(e->window);
  if (!window) return;
  // The logical pixels the exposed device pixels lie in.
  const DeviceScale scale = m_scale.Get();
  const PixelRect logical = ToLogical(
      PixelRect{int(exposed.left), int(exposed.top), int(exposed.right), int(exposed.bottom)},
      scale);
  Message m(M_EXPOSE);
  m.AddRect("area", Rect(logical.left, logical.top, logical.right, logical.bottom));
  post(window->settings.eventPort, std::move(m));
}

void EventReader::HandleButton(const xcb_button_press_event_t* e, bool press) {
  std::shared_ptr<NativeWindow> window = m_windows.Find(e->event);
  if (!window) return;
  if (window->settings.popup && press) {
    // Under the popup's grab every press comes to the popup, in its coordinates.
    XGeometry g;
    {
      std::lock_guard<std::mutex> hold(window->lock);
      g = window->geometry;
    }
    if (e->event_x < 0 || e->event_y < 0 || e->event_x >= g.width || e->event_y >= g.height) {
      return Dismiss(*window);
    }
  }
  if (std::optional<Point> delta = wheel_delta(e->detail)) {
    if (!press) return;  // a wheel step is one press and release; one event is enough
    Message m = PointerMessage(M_WHEEL_MOVED, e->event_x, e->event_y);
    m.AddPoint("delta", *delta);
    return post(window->settings.eventPort, std::move(m));
  }
  const int button = toolkit_button(e->detail);
  if (button == 0) return;
  Message m = PointerMessage(press ? M_MOUSE_DOWN : M_MOUSE_UP, e->event_x, e->event_y);
  m.AddInt32("buttons", button);
  post(window->settings.eventPort, std::move(m));
}

void EventReader::HandleMotion(const xcb_motion_notify_event_t* e) {
  std::shared_ptr<NativeWindow> window = m_windows.Find(e->event);
  if (!window) return;
  Message m = PointerMessage(M_MOUSE_MOVED, e->event_x, e->event_y);
  m.AddInt32("buttons", held_buttons(e->state));
  post(window->settings.eventPort, std::move(m));
}

void EventReader::HandleLeave(const xcb_leave_notify_event_t* e) {
  // Into a child of its own is no leaving (the toolkit's windows have none, but X may say so).
  if (e->detail == XCB_NOTIFY_DETAIL_INFERIOR) return;
  std::shared_ptr<NativeWindow> window = m_windows.Find(e->event);
  if (!window) return;
  post(window->settings.eventPort, Message(M_MOUSE_LEFT));
}

void EventReader::HandleKey(const xcb_key_press_event_t* e) {
  std::shared_ptr<NativeWindow> window = m_windows.Find(e->event);
  if (!window) return;
  const int32_t key =
      toolkit_key(m_keyboard.Keysym(e->detail, (e->state & XCB_MOD_MASK_SHIFT) ? 1 : 0));
  if (key == KEY_ESCAPE && window->settings.popup) return Dismiss(*window);
  if (key == 0) return;
  Message m(M_KEY_DOWN);
  m.AddInt32("key", key);
  post(window->settings.eventPort, std::move(m));
}

void EventReader::HandleClientMessage(const xcb_client_message_event_t* e) {
  if (e->format != 32) return;
  std::shared_ptr<NativeWindow> window = m_windows.Find(e->window);
  if (e->type == m_atoms.WM_PROTOCOLS && e->data.data32[0] == m_atoms.WM_DELETE_WINDOW && window) {
    post(window->settings.eventPort, Message(M_QUIT));
  } else if (e->type == m_atoms._OS_TOOLKIT_SYNC && (window || e->window == m_wakeWindow)) {
    SyncRequested(e->data.data32[0], e->data.data32[1]);
  } else if (m_markers.Carries(*e)) {
    if (e->data.data32[0] == ReplyMarkers::REPLIES) m_markers.Arrived(e->data.data32[1]);
    if (e->data.data32[0] == ReplyMarkers::SHOWN) m_clients.Reannounce();
    if (e->data.data32[0] == ReplyMarkers::GREET) {
      remote_events::Greet(static_cast<int>(e->data.data32[1]), m_clients.Greetings());
    }
  }
}

void EventReader::Dismiss(const NativeWindow& popup) {
  Ungrab(m_x.get());
  m_x.Flush();
  post(popup.settings.eventPort, Message(M_POPUP_DISMISSED));
}

}  // namespace os::x11
