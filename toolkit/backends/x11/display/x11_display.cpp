// The X11 display: composes the connection, the desktop state, the window table, the event
// reader and the sync responder behind the toolkit's Display interface.
#include "backends/x11/display/x11_display.h"

#include <xcb/randr.h>
#include <xcb/shape.h>

#include <errno.h>

#include <cstdio>
#include <cstdlib>

#include "backends/common/sync_responder.h"
#include "backends/x11/display/dock_selection.h"
#include "backends/x11/display/event_reader.h"
#include "backends/x11/display/extensions.h"
#include "backends/x11/display/screen_scale.h"
#include "backends/x11/display/window_table.h"
#include "backends/x11/protocol/atoms.h"
#include "backends/x11/protocol/monitor_list.h"
#include "backends/x11/protocol/properties.h"
#include "backends/x11/protocol/reply_steps.h"
#include "backends/x11/protocol/root_request.h"
#include "backends/x11/protocol/x_connection.h"
#include "backends/x11/registry/desktop_state.h"
#include "backends/x11/registry/minimize_all.h"
#include "core/translation.h"
#include "platform/remote_events.h"
#include "platform/window_notification.h"

namespace os {

using namespace x11;
using backends::SyncResponder;

namespace {

// The atom table, with the extensions' presence asked in the same round trip.
Atoms intern_with_extensions(xcb_connection_t* c) {
  prefetch_extensions(c);
  return Atoms::Intern(c);
}

// Selects RandR's screen changes, and with RandR 1.2 its CRTC and output changes.
void select_randr(xcb_connection_t* c, xcb_window_t root, const Extensions& extensions) {
  if (extensions.randrEvent == 0) return;
  xcb_randr_select_input(c, root,
                         XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE |
                             (extensions.randr12 ? XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                                       XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE
                                                 : 0));
}

}  // namespace

struct X11Display::Private {
  Private(const char* name, const std::string& output, std::function<void()> monitorsChanged)
      : x(name),
        atoms(intern_with_extensions(x.get())),
        desktop(x, atoms),
        dock(x, atoms, output),
        helper(xcb_generate_id(x.get())),
        sync([this](uint32_t cookie, uint32_t replyTo, bool drained) {
          AnswerSync(cookie, replyTo, drained);
        }),
        reader(x, atoms, desktop, scale, windows, sync, dock, helper, monitors,
               std::move(monitorsChanged)) {
    xcb_connection_t* c = x.get();
    reader.Launch();
    // Root events first, then the reads: no change slips in between.
    const uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, x.Root(), XCB_CW_EVENT_MASK, &rootEvents);
    // The reads run their steps in one queue, so that steps of the same depth share a round
    // trip: the desktop's properties and the keyboard's mapping come with the extensions'
    // versions, the window manager's check window with the monitors (a strip is placed on its
    // monitor from the start).
    StepQueue reads;
    PropertyRead resources(c, x.Root(), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING,
                           ScreenScale::MAX_RESOURCE_ITEMS);
    desktop.ReadAll(reads.Queue());
    reader.ReadKeyboard(reads.Queue());
    extensions = query_extensions(c);
    select_randr(c, x.Root(), extensions);
    const MonitorSources sources{extensions.randr15, extensions.xinerama};
    monitors.UseSources(sources);
    read_monitors(c, x.Root(), sources, desktop.ScreenSize(), reads.Queue(),
                  [this](std::vector<MonitorInfo> found) { monitors.Set(std::move(found)); });
    reads.Run();
    // The registry lists what the window manager lists: without one there is nothing, until one
    // starts (its client list is followed from then on).
    if (!desktop.HasWindowManager()) {
      std::fprintf(stderr,
                   tr("%s: no EWMH window manager is running: no windows to list until one "
                      "starts\n"),
                   program_invocation_short_name);
    }
    scale.FromResources(resources.Bytes());
    xcb_create_window(c, 0, helper, x.Root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    x.Flush();
    greeter = remote_events::SetGreeter(WINDOW_REGISTRY_EVENT,
                                        [this](int monitor) { reader.Greet(monitor); });
    reader.Start(extensions.randrEvent);
  }

  ~Private() {
    remote_events::RemoveGreeter(greeter);
    reader.Stop();
    for (const std::shared_ptr<NativeWindow>& window : windows.All()) Destroy(window->id);
    xcb_destroy_window(x.get(), helper);
    xcb_flush(x.get());
  }

  void AnswerSync(uint32_t cookie, uint32_t replyTo, bool drained) {
    x.RoundTrip();
    send_client_message(x.get(), replyTo, 0, replyTo, atoms._OS_TOOLKIT_SYNC_DONE,
                        {cookie, drained ? 1u : 0u, 0, 0, 0});
    x.Flush();
  }

  void Destroy(xcb_window_t id) {
    std::shared_ptr<NativeWindow> window = windows.Remove(id);
    if (!window) return;
    bool visible;
    {
      std::lock_guard<std::mutex> hold(window->lock);
      visible = window->visible;
    }
    std::lock_guard<std::mutex> hold(x.Lock());
    if (window->settings.popup && visible) EventReader::Ungrab(x.get());
    // The strut first and the unmap before the end, so that every window manager gives the
    // screen's edge back and withdraws the window the way ICCCM describes.
    release_strut(x.get(), atoms, id, window->settings);
    if (visible) xcb_unmap_window(x.get(), id);
    xcb_destroy_window(x.get(), id);
    x.Flush();
  }

  XConnection x;
  Atoms atoms;
  DesktopState desktop;
  // Before the extensions: the name of its selection is asked with their versions.
  DockSelection dock;
  Extensions extensions;  // as the constructor found them; not changed after
  ScreenScale scale;
  MonitorList monitors;  // in device pixels, as the server gives them
  const xcb_window_t helper;
  WindowTable windows;
  SyncResponder sync;
  EventReader reader;
  int greeter = 0;
};

X11Display::X11Display(const char* name, const std::string& output)
    : m(std::make_unique<Private>(name, output, [this] { PostMonitorsChanged(); })) {}

X11Display::~X11Display() = default;

IPoint X11Display::ScreenSize(int) {
  return m->scale.Logical(m->desktop.ScreenSize());
}

int X11Display::CurrentDesktop() {
  return m->desktop.CurrentDesktop();
}

int X11Display::DesktopCount() {
  return m->desktop.DesktopCount();
}

std::vector<MonitorInfo> X11Display::Monitors() {
  // Logical, as every frame the toolkit sees: the server's device pixels over the scale.
  const DeviceScale scale = m->scale.Get();
  std::vector<MonitorInfo> monitors = m->monitors.Get();
  for (MonitorInfo& monitor : monitors) {
    const Rect& f = monitor.frame;
    monitor.frame =
        Rect(float(scale.ToLogical(int64_t(f.left))), float(scale.ToLogical(int64_t(f.top))),
             float(scale.ToLogical(int64_t(f.right) + 1) - 1),
             float(scale.ToLogical(int64_t(f.bottom) + 1) - 1));
  }
  return monitors;
}

bool X11Display::HasRegistrar() {
  return m->desktop.HasWindowManager();
}

bool X11Display::UsesSharedMemory() const {
  return m->extensions.shmFd;
}

void X11Display::MinimizeAll() {
  iconify_desktop_windows(m->x, m->atoms, static_cast<uint32_t>(m->desktop.CurrentDesktop()));
}

DockClaim X11Display::ClaimDock(bool replace, std::function<void()> lost) {
  return m->dock.Claim(replace, std::move(lost));
}

void X11Display::LeaveDock() {
  m->dock.CatchUp();
}

NativeWindowId X11Display::CreateWindow(const NativeWindowSettings& settings) {
  XConnection& x = m->x;
  xcb_connection_t* c = x.get();
  const XGeometry g = x_geometry(settings.frame, m->scale.Get());
  auto window = std::make_shared<NativeWindow>(xcb_generate_id(c), settings, g);
  // Values in the order of their mask bits. No background: exposed areas come from the surface.
  // A tooltip only paints; the pointer passes through it (see below).
  const uint32_t events = settings.tooltip
                              ? XCB_EVENT_MASK_EXPOSURE
                              : XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                    XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                    XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS;
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, settings.Unmanaged() ? 1u : 0u, events,
                             x.Format().colormap};
  {
    std::lock_guard<std::mutex> hold(x.Lock());
    xcb_create_window(c, x.Format().depth, window->id, x.Root(), static_cast<int16_t>(g.x),
                      static_cast<int16_t>(g.y), static_cast<uint16_t>(g.width),
                      static_cast<uint16_t>(g.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      x.Format().visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT |
                          XCB_CW_EVENT_MASK | XCB_CW_COLORMAP,
                      values);
    write_window_properties(c, m->atoms, window->id, settings);
    // An empty input shape: presses and moves over a tooltip reach whatever lies below it.
    if (settings.tooltip && m->extensions.inputShape) {
      xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                           window->id, 0, 0, 0, nullptr);
    }
    write_geometry_properties(c, m->atoms, window->id, settings, g, m->desktop.ScreenSize());
    window->presenter = std::make_unique<Presenter>(x, window->id, m->extensions.shmFd);
    x.Flush();
  }
  m->windows.Add(window);
  return window->id;
}

void X11Display::SetFrame(NativeWindowId id, const Rect& frame) {
  std::shared_ptr<NativeWindow> window = m->windows.Find(id);
  if (!window) return;
  XConnection& x = m->x;
  // Under the connection's lock, as a change of scale reconfigures: no older geometry can
  // overtake a newer one on the way to the server.
  std::lock_guard<std::mutex> link(x.Lock());
  XGeometry g;
  {
    std::lock_guard<std::mutex> hold(window->lock);
    window->frame = frame;
    window->geometry = g = x_geometry(frame, m->scale.Get());
  }
  configure_window(x.get(), m->atoms, id, window->settings, g, m->desktop.ScreenSize());
  x.Flush();
}

void X11Display::SetVisible(NativeWindowId id, bool visible) {
  std::shared_ptr<NativeWindow> window = m->windows.Find(id);
  if (!window) return;
  {
    std::lock_guard<std::mutex> hold(window->lock);
    if (window->visible == visible) return;
    window->visible = visible;
  }
  XConnection& x = m->x;
  xcb_connection_t* c = x.get();
  std::lock_guard<std::mutex> hold(x.Lock());
  if (!visible) {
    if (window->settings.popup) EventReader::Ungrab(c);
    xcb_unmap_window(c, id);
  } else {
    xcb_map_window(c, id);
    // A tooltip has nothing to announce and nothing to grab: it only shows.
    if (!window->settings.Unmanaged()) {
      m->reader.WindowShown();
    } else if (window->settings.popup) {
      // The map is handled first, so the popup is viewable when the grabs arrive. A refused
      // grab (another client holds one) leaves the popup working without it.
      const uint16_t pointerEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                     XCB_EVENT_MASK_POINTER_MOTION;
      xcb_discard_reply(
          c, xcb_grab_pointer(c, 0, id, pointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                              XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME)
                 .sequence);
      xcb_discard_reply(
          c, xcb_grab_keyboard(c, 0, id, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)
                 .sequence);
    }
  }
  x.Flush();
}

void X11Display::DestroyWindow(NativeWindowId id) {
  m->Destroy(id);
}

double X11Display::WindowScale(NativeWindowId) {
  return m->scale.Get().Factor();
}

void X11Display::Present(NativeWindowId id, const Surface& surface, const Rect& area) {
  if (std::shared_ptr<NativeWindow> window = m->windows.Find(id)) {
    window->presenter->Present(surface, area);
  }
}

}  // namespace os
