// Iconifying the normal windows of the current desktop through ICCCM WM_CHANGE_STATE.
#include "backends/x11/minimize_all.h"

#include "backends/x11/properties.h"
#include "backends/x11/root_request.h"
#include "backends/x11/window_kind.h"
#include "backends/x11/wm_values.h"
#include "backends/x11/x_connection.h"

namespace os::x11 {
namespace {

// A client naming more types or states than this is cut there; real ones name a handful.
constexpr uint32_t MAX_ATOMS = 64;

struct ClientReads {
  xcb_window_t window;
  PropertyRead desktop, types, states;
};

}  // namespace

bool is_minimizable(const Atoms& a, uint32_t desktop, std::optional<uint32_t> windowDesktop,
                    const std::optional<std::vector<uint32_t>>& types,
                    const std::optional<std::vector<uint32_t>>& states) {
  if (windowDesktop && *windowDesktop != desktop && *windowDesktop != EVERY_DESKTOP) return false;
  return is_taskbar_window(a, types, states);
}

void iconify_desktop_windows(XConnection& x, const Atoms& a, uint32_t desktop,
                             const std::function<bool(xcb_window_t)>& ours) {
  xcb_connection_t* c = x.get();
  const std::optional<std::vector<uint32_t>> clients =
      PropertyRead(c, x.Root(), a._NET_CLIENT_LIST, XCB_ATOM_WINDOW, MAX_CLIENTS).Items();
  if (!clients) return;
  // Every request first, then the replies: one round trip for all clients.
  std::vector<ClientReads> reads;
  reads.reserve(clients->size());
  for (xcb_window_t w : *clients) {
    if (w == XCB_WINDOW_NONE || ours(w)) continue;
    reads.push_back({w, PropertyRead(c, w, a._NET_WM_DESKTOP, XCB_ATOM_CARDINAL, 1),
                     PropertyRead(c, w, a._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, MAX_ATOMS),
                     PropertyRead(c, w, a._NET_WM_STATE, XCB_ATOM_ATOM, MAX_ATOMS)});
  }
  for (ClientReads& r : reads) {
    const std::optional<uint32_t> windowDesktop = r.desktop.First();
    const auto types = r.types.Items();
    const auto states = r.states.Items();
    if (!is_minimizable(a, desktop, windowDesktop, types, states)) continue;
    send_root_request(c, x.Root(), r.window, a.WM_CHANGE_STATE, {ICONIC_STATE, 0, 0, 0, 0});
  }
  x.Flush();
}

}  // namespace os::x11
