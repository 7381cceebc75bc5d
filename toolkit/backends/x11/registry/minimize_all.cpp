// Iconifying the normal windows of the current desktop through ICCCM WM_CHANGE_STATE.
#include "backends/x11/registry/minimize_all.h"

#include "backends/x11/protocol/properties.h"
#include "backends/x11/protocol/root_request.h"
#include "backends/x11/protocol/window_kind.h"
#include "backends/x11/protocol/wm_values.h"
#include "backends/x11/protocol/x_connection.h"

namespace os::x11 {
namespace {

// Asks the window manager to iconify the listed clients that pass is_minimizable. The first loop
// sends the property requests of the clients and keeps them in ClientReads. The second collects
// the replies in the same order, filters the windows and queues one message for each that
// qualifies, and a single flush ends the pass.
struct ClientReads {
  xcb_window_t window;
  PropertyRead desktop, types, states, transientFor;
};

}  // namespace

bool is_minimizable(const Atoms& a, uint32_t desktop, std::optional<uint32_t> windowDesktop,
                    const WindowKind& kind, xcb_window_t window, xcb_window_t root) {
  // With desktop 2, a window on 3 is turned away here, while one on 2, on EVERY_DESKTOP or without
  // a value goes on to the taskbar test.
  if (windowDesktop && *windowDesktop != desktop && *windowDesktop != EVERY_DESKTOP) return false;
  return is_taskbar_window(a, kind, window, root);
}

void iconify_desktop_windows(XConnection& x, const Atoms& a, uint32_t desktop) {
  xcb_connection_t* c = x.get();
  const std::optional<std::vector<uint32_t>> clients =
      PropertyRead(c, x.Root(), a._NET_CLIENT_LIST, XCB_ATOM_WINDOW, MAX_CLIENTS).Items();
  if (!clients) return;
  // Every request first, then the replies: one round trip for all clients.
  std::vector<ClientReads> reads;
  reads.reserve(clients->size());
  for (xcb_window_t w : *clients) {
    // Skipping here, before the reads are made, spares these windows their four property requests.
    if (w == XCB_WINDOW_NONE || x.Owns(w)) continue;
    reads.push_back({w, PropertyRead(c, w, a._NET_WM_DESKTOP, XCB_ATOM_CARDINAL, 1),
                     PropertyRead(c, w, a._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, MAX_ATOMS),
                     PropertyRead(c, w, a._NET_WM_STATE, XCB_ATOM_ATOM, MAX_ATOMS),
                     PropertyRead(c, w, a.WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1)});
  }
  for (ClientReads& r : reads) {
    const std::optional<uint32_t> windowDesktop = r.desktop.First();
    const auto types = r.types.Items();
    const auto states = r.states.Items();
    const WindowKind kind{types, states, r.transientFor.First().value_or(XCB_WINDOW_NONE)};
    if (!is_minimizable(a, desktop, windowDesktop, kind, r.window, x.Root())) continue;
    send_root_request(c, x.Root(), r.window, a.WM_CHANGE_STATE, {ICONIC_STATE, 0, 0, 0, 0});
  }
  // send_root_request only queues its message, so without this flush the requests could stay in
  // xcb's output buffer.
  x.Flush();
}

}  // namespace os::x11
