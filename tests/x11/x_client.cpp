// The tests' X client: queries, requests, input and deadline-bounded event waits.
#include "x_client.h"

#include <poll.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace tarvo::test {
namespace {

// Talks to the X server over one connection for the tests: it reads and writes properties, makes
// windows and pixmaps, feeds in input and waits for results. The waits go through WaitUntil, which
// hands out events, tests a condition and sleeps until more data or the deadline. Because an
// arriving event is what ends that sleep early, methods that wait for a window or a property first
// select events that announce the change. Replies come from malloc and are held by a unique_ptr
// that calls free; a null one means that the request failed. Requests without a reply are
// buffered, hence the flushes.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* r) {
  return Reply<T>(r, &std::free);
}

}  // namespace

// xcb_connect does not give null, so a failure shows in the error state, and even then the
// connection has to be given back. The destructor does not run when a constructor throws, so that
// happens here.
XClient::XClient(const std::string& display) {
  m_c = xcb_connect(display.c_str(), nullptr);
  if (xcb_connection_has_error(m_c)) {
    xcb_disconnect(m_c);
    throw std::runtime_error("cannot connect to " + display);
  }
  m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
}

XClient::~XClient() {
  xcb_disconnect(m_c);
}

// Creates the atom when the server does not have it yet. Waiting for the reply also sends the
// requests buffered so far. A failed lookup gives None.
xcb_atom_t XClient::Atom(const std::string& name) {
  auto r = reply(xcb_intern_atom_reply(
      m_c, xcb_intern_atom(m_c, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Gives true as soon as done holds, false when the deadline passes or the connection breaks. done
// is tested at least once, even with a deadline of zero, and again after a sleep that ran out.
// Errors of unchecked requests come through onEvent too, with response type 0.
bool XClient::WaitUntil(const std::function<bool()>& done, milliseconds deadline,
                        const std::function<void(const xcb_generic_event_t&)>& onEvent) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  auto handle = [&](xcb_generic_event_t* e) {
    if (onEvent) onEvent(*e);
    std::free(e);
  };
  for (;;) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) handle(e);
    if (done()) return true;
    // `done` may have read replies that queued events behind them.
    if (xcb_generic_event_t* e = xcb_poll_for_queued_event(m_c)) {
      handle(e);
      continue;
    }
    if (xcb_connection_has_error(m_c)) return false;
    const auto left =
        std::chrono::duration_cast<milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Requests still in the buffer might be the very ones whose effect is awaited, so they go out
    // before the sleep.
    xcb_flush(m_c);
    pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
    // Sleeps for the time left, not the full deadline, so unrelated events do not start the wait
    // afresh; an early return just begins another round.
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

void XClient::SelectInput(xcb_window_t window, uint32_t mask) {
  auto attrs =
      reply(xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, window), nullptr));
  // The new mask replaces this client's old one, so the old bits are added back in. Without them a
  // wait would undo a selection made earlier, such as a test's redirect on the root.
  const uint32_t value = mask | (attrs ? attrs->your_event_mask : 0);
  // Checked, so that the selection holds before any other client's next request.
  std::free(xcb_request_check(
      m_c, xcb_change_window_attributes_checked(m_c, window, XCB_CW_EVENT_MASK, &value)));
}

std::optional<std::vector<uint32_t>> XClient::Property32(xcb_window_t window,
                                                         const std::string& name) {
  auto r = reply(xcb_get_property_reply(
      m_c, xcb_get_property(m_c, 0, window, Atom(name), XCB_ATOM_ANY, 0, 1024), nullptr));
  // A property that is absent, unreadable or not 32 bits wide gives nullopt. One that exists
  // without items gives an empty vector, so callers check for that before front().
  if (!r || r->type == XCB_ATOM_NONE || r->format != 32) return std::nullopt;
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
  // The length comes in bytes: the twelve numbers of a partial strut are 48 bytes, and 48 / 4 =
  // 12.
  return std::vector<uint32_t>(v, v + xcb_get_property_value_length(r.get()) / 4);
}

std::optional<std::string> XClient::PropertyBytes(xcb_window_t window, const std::string& name) {
  auto r = reply(xcb_get_property_reply(
      m_c, xcb_get_property(m_c, 0, window, Atom(name), XCB_ATOM_ANY, 0, 1024), nullptr));
  if (!r || r->type == XCB_ATOM_NONE || r->format != 8) return std::nullopt;
  return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                     static_cast<size_t>(xcb_get_property_value_length(r.get())));
}

xcb_atom_t XClient::PropertyType(xcb_window_t window, const std::string& name) {
  auto r = reply(xcb_get_property_reply(
      m_c, xcb_get_property(m_c, 0, window, Atom(name), XCB_ATOM_ANY, 0, 0), nullptr));
  return r ? r->type : xcb_atom_t(XCB_ATOM_NONE);
}

void XClient::SetProperty32(xcb_window_t window, const std::string& name, xcb_atom_t type,
                            const std::vector<uint32_t>& items) {
  // The request is unchecked: if the window is gone, that shows up later as an error among the
  // events, not here.
  xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, Atom(name), type, 32,
                      static_cast<uint32_t>(items.size()), items.data());
  xcb_flush(m_c);
}

void XClient::SetProperty8(xcb_window_t window, const std::string& name, xcb_atom_t type,
                           const std::string& bytes) {
  xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, Atom(name), type, 8,
                      static_cast<uint32_t>(bytes.size()), bytes.data());
  xcb_flush(m_c);
}

void XClient::DeleteProperty(xcb_window_t window, const std::string& name) {
  xcb_delete_property(m_c, window, Atom(name));
  xcb_flush(m_c);
}

xcb_window_t XClient::CreateHidden() {
  const xcb_window_t w = xcb_generate_id(m_c);
  xcb_create_window(m_c, 0, w, Root(), 0, 0, 5, 5, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_flush(m_c);
  return w;
}

xcb_pixmap_t XClient::CreatePixmap(uint8_t depth, uint16_t width, uint16_t height,
                                   const std::vector<uint32_t>& pixels) {
  const xcb_pixmap_t p = xcb_generate_id(m_c);
  const xcb_gcontext_t gc = xcb_generate_id(m_c);
  xcb_create_pixmap(m_c, depth, p, Root(), width, height);
  const uint32_t zero = 0;
  xcb_create_gc(m_c, gc, p, XCB_GC_FOREGROUND, &zero);
  const xcb_rectangle_t all{0, 0, width, height};
  // A new pixmap's contents are undefined, so it is cleared to 0 first. The loop can then skip
  // zero pixels, and a short list leaves the rest at 0.
  xcb_poly_fill_rectangle(m_c, p, gc, 1, &all);
  // Pixels run row by row: at width 5, index 7 is the point 2,1. The bound drops extra pixels and,
  // with a width of 0, keeps the division from being reached.
  for (size_t i = 0; i < pixels.size() && i < size_t(width) * height; ++i) {
    if (pixels[i] == 0) continue;
    xcb_change_gc(m_c, gc, XCB_GC_FOREGROUND, &pixels[i]);
    const xcb_point_t at{int16_t(i % width), int16_t(i / width)};
    xcb_poly_point(m_c, XCB_COORD_MODE_ORIGIN, p, gc, 1, &at);
  }
  xcb_free_gc(m_c, gc);
  xcb_flush(m_c);
  return p;
}

std::optional<Geometry> XClient::RootGeometry(xcb_window_t window) {
  auto g = reply(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr));
  // The geometry's own x and y count from the parent, which may be a window manager's frame, so
  // the window's corner is translated to the root instead.
  auto t = reply(xcb_translate_coordinates_reply(
      m_c, xcb_translate_coordinates(m_c, window, Root(), 0, 0), nullptr));
  if (!g || !t) return std::nullopt;
  return Geometry{t->dst_x, t->dst_y, g->width, g->height};
}

bool XClient::IsViewable(xcb_window_t window) {
  auto a =
      reply(xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, window), nullptr));
  return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::vector<xcb_window_t> XClient::AllByClass(const std::string& instance) {
  std::vector<xcb_window_t> found;
  // Walks the whole tree from the root, since a window manager may have put clients inside frames
  // of its own.
  std::vector<xcb_window_t> pending{Root()};
  while (!pending.empty()) {
    const xcb_window_t w = pending.back();
    pending.pop_back();
    std::optional<std::string> cls = PropertyBytes(w, "WM_CLASS");
    if (cls && std::string(cls->c_str()) == instance) found.push_back(w);
    auto tree = reply(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, w), nullptr));
    if (!tree) continue;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // Siblings come bottom to top and the back is taken next, so the topmost is visited first.
    pending.insert(pending.end(), children, children + xcb_query_tree_children_length(tree.get()));
  }
  return found;
}

xcb_window_t XClient::FindByClass(const std::string& instance) {
  const std::vector<xcb_window_t> found = AllByClass(instance);
  return found.empty() ? xcb_window_t(XCB_WINDOW_NONE) : found.front();
}

xcb_window_t XClient::WaitForClass(const std::string& instance, milliseconds deadline) {
  SelectInput(Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
  // Toolkits give hidden windows (GTK's client leader) the class of the one that shows.
  xcb_window_t found = XCB_WINDOW_NONE;
  WaitUntil(
      [&] {
        for (xcb_window_t w : AllByClass(instance)) {
          if (IsViewable(w)) {
            found = w;
            return true;
          }
        }
        return false;
      },
      deadline);
  return found;
}

// Goes by the window manager's own list, so a window that is shown but not yet listed does not
// count.
xcb_window_t XClient::WaitForListedClass(const std::string& instance, milliseconds deadline) {
  SelectInput(Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
  xcb_window_t found = XCB_WINDOW_NONE;
  WaitUntil(
      [&] {
        const auto listed = Property32(Root(), "_NET_CLIENT_LIST");
        if (!listed) return false;
        for (xcb_window_t w : *listed) {
          const std::optional<std::string> cls = PropertyBytes(w, "WM_CLASS");
          if (cls && std::string(cls->c_str()) == instance && IsViewable(w)) {
            found = w;
            return true;
          }
        }
        return false;
      },
      deadline);
  return found;
}

// Waits for existence, not for visibility: the geometry of an unmapped window can be read as well.
bool XClient::WaitForWindow(xcb_window_t window, milliseconds deadline) {
  SelectInput(Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  return WaitUntil([&] { return RootGeometry(window).has_value(); }, deadline);
}

bool XClient::WaitForWindowManager(milliseconds deadline) {
  SelectInput(Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
  return WaitUntil(
      [&] {
        auto check = Property32(Root(), "_NET_SUPPORTING_WM_CHECK");
        if (!check || check->empty()) return false;
        // A root property left by a dead window manager names a window that is gone or does not
        // name itself, so the two have to agree.
        auto self = Property32(check->front(), "_NET_SUPPORTING_WM_CHECK");
        // Whether it manages windows yet is for the caller to find out: icewm, for one, publishes
        // no client list before it has a client.
        return self && !self->empty() && self->front() == check->front();
      },
      deadline);
}

bool XClient::Sync(xcb_window_t target, milliseconds deadline,
                   const std::function<void(const xcb_generic_event_t&)>& onEvent) {
  if (!m_syncWindow) {
    m_syncWindow = xcb_generate_id(m_c);
    xcb_create_window(m_c, 0, m_syncWindow, Root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
  }
  // A fresh number for each call, so a late answer to a sync that timed out is not taken for this
  // one's.
  const uint32_t cookie = m_nextCookie++;
  const xcb_atom_t done = Atom("_OS_TOOLKIT_SYNC_DONE");
  // The mask of 0 brings the message to the client that created the target, and the message
  // carries this client's own window along with the number.
  SendClientMessage(target, target, "_OS_TOOLKIT_SYNC", {cookie, m_syncWindow, 0, 0, 0}, 0);
  bool answered = false, drained = false;
  WaitUntil([&] { return answered; }, deadline,
            [&](const xcb_generic_event_t& e) {
              if (onEvent) onEvent(e);
              const auto& m = reinterpret_cast<const xcb_client_message_event_t&>(e);
              if ((e.response_type & 0x7f) != XCB_CLIENT_MESSAGE || m.type != done) return;
              if (m.data.data32[0] != cookie) return;
              answered = true;
              // An answer ends the wait in either case, but the result is true just when its
              // second item is 1.
              drained = m.data.data32[1] == 1;
            });
  return drained;
}

void XClient::SendClientMessage(xcb_window_t destination, xcb_window_t about,
                                const std::string& type, std::array<uint32_t, 5> data,
                                uint32_t mask) {
  xcb_client_message_event_t m{};
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = about;
  m.type = Atom(type);
  std::memcpy(m.data.data32, data.data(), sizeof(m.data.data32));
  xcb_send_event(m_c, 0, destination, mask, reinterpret_cast<const char*>(&m));
  xcb_flush(m_c);
}

xcb_window_t XClient::ClickForActivation(xcb_window_t window, int x, int y, milliseconds deadline) {
  SelectInput(Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  const xcb_atom_t activate = Atom("_NET_ACTIVE_WINDOW");
  for (const uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
    xcb_button_press_event_t e{};
    e.response_type = type;
    e.detail = 1;
    e.root = Root();
    e.event = window;
    e.event_x = static_cast<int16_t>(x);
    e.event_y = static_cast<int16_t>(y);
    e.same_screen = 1;
    // X gives the state from before the event, so at a release the button still counts as held.
    if (type == XCB_BUTTON_RELEASE) e.state = XCB_BUTTON_MASK_1;
    // Sent straight to the window's creator, so the pointer does not move and it does not matter
    // what lies on top.
    xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
  }
  xcb_flush(m_c);
  xcb_window_t asked = XCB_WINDOW_NONE;
  WaitUntil([&] { return asked != XCB_WINDOW_NONE; }, deadline,
            [&](const xcb_generic_event_t& e) {
              const auto& m = reinterpret_cast<const xcb_client_message_event_t&>(e);
              if ((e.response_type & 0x7f) == XCB_CLIENT_MESSAGE && m.type == activate &&
                  asked == XCB_WINDOW_NONE) {
                asked = m.window;
              }
            });
  return asked;
}

void XClient::MovePointer(int x, int y) {
  // Goes in as device input, unlike the events ClickForActivation sends, so the server itself
  // finds the window and applies grabs. A detail of 0 makes the position absolute.
  xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(), static_cast<int16_t>(x),
                      static_cast<int16_t>(y), 0);
  xcb_flush(m_c);
}

void XClient::Button(int button, bool press) {
  xcb_test_fake_input(m_c, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                      static_cast<uint8_t>(button), XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
  xcb_flush(m_c);
}

void XClient::Key(uint8_t keycode, bool press) {
  xcb_test_fake_input(m_c, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME,
                      XCB_WINDOW_NONE, 0, 0, 0);
  xcb_flush(m_c);
}

uint8_t XClient::Keycode(uint32_t keysym) {
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_c);
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
  // Gives 0 when no key has the keysym; real keycodes start at 8.
  const uint8_t code = codes ? codes[0] : 0;
  std::free(codes);
  xcb_key_symbols_free(symbols);
  return code;
}

bool XClient::Activate(xcb_window_t window, milliseconds deadline) {
  SelectInput(Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
  // Source 2 marks a request from a pager, made on the user's behalf. The window manager may
  // refuse it, so success is judged by the root property and not by the sending.
  SendClientMessage(Root(), window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0},
                    XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  return WaitUntil(
      [&] {
        const auto active = Property32(Root(), "_NET_ACTIVE_WINDOW");
        return active && !active->empty() && active->front() == window;
      },
      deadline);
}

xcb_window_t XClient::CreateClient(const std::string& instance, Geometry g,
                                   const std::vector<std::string>& states,
                                   std::optional<uint32_t> desktop,
                                   const std::function<void(xcb_window_t)>& beforeMap) {
  const xcb_window_t w = xcb_generate_id(m_c);
  const uint32_t values[] = {m_screen->white_pixel,
                             XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE};
  xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, Root(), static_cast<int16_t>(g.x),
                    static_cast<int16_t>(g.y), static_cast<uint16_t>(g.width),
                    static_cast<uint16_t>(g.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    m_screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  const std::string cls = instance + '\0' + "TarvoTest" + '\0';
  xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(cls.size()), cls.data());
  xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(instance.size()), instance.data());
  std::vector<uint32_t> stateAtoms;
  for (const std::string& s : states) stateAtoms.push_back(Atom(s));
  if (!stateAtoms.empty()) SetProperty32(w, "_NET_WM_STATE", XCB_ATOM_ATOM, stateAtoms);
  if (desktop) SetProperty32(w, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {*desktop});
  // The last chance to add properties before the map request, when a window manager takes the
  // window on and reads them.
  if (beforeMap) beforeMap(w);
  xcb_map_window(m_c, w);
  xcb_flush(m_c);
  return w;
}

}  // namespace tarvo::test
