// EventReader: the backend's one thread that reads the X connection. It blocks in
// xcb_wait_for_event, turns each event into a message posted to the port of the window it
// concerns, and handles each event inside its own error boundary.
//
// Events are taken in batches: one wait, then every event xcb has read already; the requests
// the batch sets off go out with one flush at its end (reply_markers.h). Handling an event
// allocates nothing of the reader's own in the common cases (a property change of a window whose
// read is in flight costs a flag), so the reader outruns any one client. After a burst of at
// least TRIM_AFTER_EVENTS events, once the reader has caught up, the allocator gives back to
// the system what the burst left free.
//
// The reader never blocks for a reply: steps that need replies wait for a marker instead
// (reply_markers.h). A broken connection thus always shows in xcb_wait_for_event, however many
// other threads wait for replies at that moment.
//
// The reader also drives the root window's watch (root_watch.h) and the display's window
// registry (client_registry.h): the client list and the clients' property changes reach it here.
#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <map>
#include <thread>

#include "backends/x11/display/keyboard_map.h"
#include "backends/x11/display/root_watch.h"
#include "backends/x11/protocol/atoms.h"
#include "backends/x11/protocol/reply_markers.h"
#include "backends/x11/registry/client_registry.h"
#include "backends/x11/registry/desktop_state.h"
#include "core/geometry.h"
#include "core/message.h"

namespace os::backends {
class SyncResponder;
}

namespace os::x11 {

class DockSelection;
class ScreenScale;
using backends::SyncResponder;
class MonitorList;
class WindowTable;
class XConnection;
struct NativeWindow;

class EventReader {
 public:
  // `wakeWindow`: a window of this client that Stop sends its wake-up message to.
  // `monitorsChanged` runs on the reader's thread after each change of `monitors`.
  EventReader(XConnection& x, const Atoms& atoms, DesktopState& desktop, ScreenScale& scale,
              WindowTable& windows, SyncResponder& sync, DockSelection& dock,
              xcb_window_t wakeWindow, MonitorList& monitors,
              std::function<void()> monitorsChanged);
  // Stops the thread (see Stop).
  ~EventReader();
  EventReader(const EventReader&) = delete;
  EventReader& operator=(const EventReader&) = delete;

  // A monitor of the registry's event waits to be greeted (remote_events::SetGreeter): the
  // reader greets it with the listed windows. Any thread.
  void Greet(int monitor);
  // Starts the reader's thread, which waits for Start: its start-up overlaps the display's
  // first reads.
  void Launch();
  // Reads the keyboard's mapping, taken in a step run through `afterReplies`; before Start.
  void ReadKeyboard(const ReplySteps& afterReplies);
  // Starts reading, launching the thread if Launch did not; `randrEvent` is the first event
  // number of RandR (0 without it).
  void Start(uint8_t randrEvent);
  // Wakes the reader with a client message to itself and waits for it to end: no timeouts.
  void Stop();
  // Releases the pointer and keyboard grab of a popup.
  static void Ungrab(xcb_connection_t* connection);
  // A window of this process was shown. A program subscribes to the window registry while it
  // builds its first window, so registrations that reached no one are published again then.
  // Any thread.
  void WindowShown();

 private:
  // After this many events since the last time, caught up again, the reader trims the heap.
  static constexpr uint64_t TRIM_AFTER_EVENTS = 4096;

  void Run();
  bool IsStop(const xcb_generic_event_t* event) const;
  // Handle, inside the event's own error boundary: a failure is reported and the reader goes on.
  void HandleGuarded(const xcb_generic_event_t* event);
  void GiveBackMemory();
  void Handle(const xcb_generic_event_t* event);
  void HandleError(const xcb_generic_error_t* error);
  void HandleExpose(const xcb_expose_event_t* event);
  void HandleButton(const xcb_button_press_event_t* event, bool press);
  void HandleMotion(const xcb_motion_notify_event_t* event);
  void HandleLeave(const xcb_leave_notify_event_t* event);
  void HandleKey(const xcb_key_press_event_t* event);
  void HandleClientMessage(const xcb_client_message_event_t* event);
  // A pointer event's message, its device position in logical pixels.
  Message PointerMessage(int code, int16_t x, int16_t y) const;
  // A sync request came: the reads that wait for their pace go out at once, and the request is
  // handed on once no step waits for replies any more, so that its answer covers what the events
  // before it set off.
  void SyncRequested(uint32_t cookie, uint32_t replyTo);
  void RequestSync(uint32_t cookie, uint32_t replyTo);
  // Closes a popup's grab and tells its window.
  void Dismiss(const NativeWindow& popup);

  XConnection& m_x;
  const Atoms& m_atoms;
  DesktopState& m_desktop;
  ScreenScale& m_scale;
  WindowTable& m_windows;
  SyncResponder& m_sync;
  DockSelection& m_dock;
  const xcb_window_t m_wakeWindow;
  ReplyMarkers m_markers;
  ClientRegistry m_clients;
  RootWatch m_root;
  uint8_t m_randrEvent = 0;
  KeyboardMap m_keyboard;
  // Expose areas gathered until the last of a series (count 0) arrives; the reader's own.
  std::map<xcb_window_t, Rect> m_exposed;
  uint64_t m_eventsSinceTrim = 0;
  std::atomic<bool> m_stopping{false};
  std::atomic<bool> m_started{false};  // Start was called (or Stop, before any Start)
  std::thread m_thread;
};

}  // namespace os::x11
