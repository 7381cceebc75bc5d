// A toolkit sync request to a listed client, found by its WM_CLASS instance.
#include "toolkit_sync.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace tarvo {
namespace {

// The longest _NET_CLIENT_LIST read, in windows.
constexpr uint32_t MAX_CLIENTS = 65536;
// WM_CLASS is short; more than this is no class a program gives.
constexpr uint32_t MAX_CLASS_ITEMS = 256;

// Lets Reply free what xcb hands out: replies and events are malloc'd blocks the caller owns, so
// delete would be wrong for them.
struct Free {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

// Waits for a round trip to the server. The 0 means the name is created when no one has interned
// it yet, so NONE comes back only when the request fails.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> r(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t find_client(xcb_connection_t* c, xcb_window_t root, const std::string& instance) {
  Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, MAX_CLIENTS),
      nullptr));
  // A root without the property still gives a reply, but with format 0, so both cases end here.
  if (!list || list->format != 32) return XCB_WINDOW_NONE;
  const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
  // The length is in bytes and a window id takes four: 12 bytes are 3 windows.
  const int count = xcb_get_property_value_length(list.get()) / 4;
  for (int i = 0; i < count; ++i) {
    Reply<xcb_get_property_reply_t> cls(xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, windows[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, MAX_CLASS_ITEMS),
        nullptr));
    // A window that has gone since the list was read gives no reply, and one without a class gives
    // format 0; the search goes on past both.
    if (!cls || cls->format != 8) continue;
    const char* bytes = static_cast<const char*>(xcb_get_property_value(cls.get()));
    const std::string value(bytes, size_t(xcb_get_property_value_length(cls.get())));
    // WM_CLASS holds the instance and the class, each ended by a NUL: "xterm\0XTerm\0" is compared
    // as "xterm". The first match in list order wins.
    if (value.substr(0, value.find('\0')) == instance) return windows[i];
  }
  return XCB_WINDOW_NONE;
}

}  // namespace

bool toolkit_sync(xcb_connection_t* c, xcb_window_t root, const std::string& instance,
                  std::chrono::milliseconds deadline) {
  const xcb_window_t target = find_client(c, root, instance);
  if (target == XCB_WINDOW_NONE) return false;
  const xcb_atom_t sync = atom(c, "_OS_TOOLKIT_SYNC"), done = atom(c, "_OS_TOOLKIT_SYNC_DONE");
  // The answer comes to a window of ours.
  const xcb_window_t us = xcb_generate_id(c);
  // Input-only and never mapped, so it cannot show up in the screen that is read afterwards.
  xcb_create_window(c, 0, us, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  const auto end = std::chrono::steady_clock::now() + deadline;
  // An answer that it is still busy asks again, until the deadline.
  for (uint32_t cookie = 1; std::chrono::steady_clock::now() < end; ++cookie) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = target;
    m.type = sync;
    m.data.data32[0] = cookie;
    m.data.data32[1] = us;
    // No event mask: the message goes to the client that made the window.
    xcb_send_event(c, 0, target, 0, reinterpret_cast<const char*>(&m));
    // xcb buffers requests; without the flush the wait below could be for an answer to a message
    // not yet sent.
    xcb_flush(c);
    bool answered = false, drained = false;
    while (!answered) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      Reply<xcb_generic_event_t> e(xcb_poll_for_event(c));
      if (!e) {
        if (xcb_connection_has_error(c)) return false;
        // Sleeps only once xcb's own queue is empty, since an event already read from the socket
        // would not wake poll.
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, int(left.count()));
        continue;
      }
      const auto* reply = reinterpret_cast<const xcb_client_message_event_t*>(e.get());
      // The mask drops the top bit, which the server sets on events sent by clients. Whatever else
      // arrives meanwhile, errors included, is taken off the queue and discarded.
      if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE || reply->type != done ||
          reply->data.data32[0] != cookie) {
        continue;
      }
      answered = true;
      drained = reply->data.data32[1] == 1;
    }
    if (drained) {
      xcb_destroy_window(c, us);
      xcb_flush(c);
      return true;
    }
  }
  xcb_destroy_window(c, us);
  xcb_flush(c);
  return false;
}

}  // namespace tarvo
