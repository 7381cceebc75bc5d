// Reading the screen's monitors from RandR 1.5 and Xinerama.
#include "backends/x11/protocol/monitor_list.h"

#include <xcb/randr.h>
#include <xcb/xinerama.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "backends/x11/protocol/monitor_choice.h"

namespace os::x11 {
namespace {

// A server may describe any number of monitors; more than this many is taken as the first ones.
constexpr int MAX_MONITORS = 64;

// Owns a reply that xcb allocated with malloc, so it must be released with free. A null reply is
// fine, as unique_ptr doesn't call its deleter on null.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// What the first replies held; the RandR monitors' names are asked for next.
struct Found {
  std::vector<MonitorInfo> monitors;
  std::vector<xcb_get_atom_name_cookie_t> names;
  std::vector<Rect> heads;
};

// Fills found.monitors and found.names in step, so index i means the same monitor in both. A
// failed request leaves both empty.
void take_monitors(xcb_connection_t* c, xcb_randr_get_monitors_cookie_t cookie, Found& found) {
  Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(c, cookie, nullptr),
                                              &std::free);
  if (!reply) return;
  xcb_randr_monitor_info_iterator_t it = xcb_randr_get_monitors_monitors_iterator(reply.get());
  for (int i = 0; it.rem > 0 && i < MAX_MONITORS; xcb_randr_monitor_info_next(&it), ++i) {
    const xcb_randr_monitor_info_t* m = it.data;
    // Skipping happens before either push, which keeps the two lists aligned. Skipped entries
    // still count towards the cap.
    if (m->width == 0 || m->height == 0) continue;
    // The right and bottom edges are inclusive: x 1920 with width 1280 gives 1920 to 3199.
    found.monitors.push_back({"", Rect(float(m->x), float(m->y), float(m->x + m->width - 1),
                                       float(m->y + m->height - 1))});
    found.names.push_back(xcb_get_atom_name(c, m->name));
  }
}

void take_heads(xcb_connection_t* c, xcb_xinerama_query_screens_cookie_t cookie, Found& found) {
  Reply<xcb_xinerama_query_screens_reply_t> reply(
      xcb_xinerama_query_screens_reply(c, cookie, nullptr), &std::free);
  if (!reply) return;
  const xcb_xinerama_screen_info_t* heads = xcb_xinerama_query_screens_screen_info(reply.get());
  const int count = xcb_xinerama_query_screens_screen_info_length(reply.get());
  for (int i = 0; i < count && i < MAX_MONITORS; ++i) {
    const xcb_xinerama_screen_info_t& h = heads[i];
    // An empty head would otherwise give a right edge left of its left edge, because of the
    // inclusive bounds.
    if (h.width == 0 || h.height == 0) continue;
    found.heads.push_back(Rect(float(h.x_org), float(h.y_org), float(h.x_org + h.width - 1),
                               float(h.y_org + h.height - 1)));
  }
}

}  // namespace

std::vector<MonitorInfo> MonitorList::Get() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_monitors;
}

// Comparing and replacing under one lock keeps the answer true even when two threads set lists at
// once.
bool MonitorList::Set(std::vector<MonitorInfo> monitors) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (monitors == m_monitors) return false;
  m_monitors = std::move(monitors);
  return true;
}

void read_monitors(xcb_connection_t* c, xcb_window_t root, MonitorSources sources, IPoint screen,
                   const ReplySteps& afterReplies,
                   std::function<void(std::vector<MonitorInfo>)> done) {
  std::optional<xcb_randr_get_monitors_cookie_t> monitors;
  std::optional<xcb_xinerama_query_screens_cookie_t> heads;
  // Both requests go out before any reply is awaited, so they share a round trip. A source the
  // server lacks leaves its cookie unset and is skipped below.
  if (sources.randr15) monitors = xcb_randr_get_monitors(c, root, 1);
  if (sources.xinerama) heads = xcb_xinerama_query_screens(c);
  // The step may run after this function has returned, so it captures everything by value,
  // afterReplies included.
  afterReplies([c, monitors, heads, screen, afterReplies, done] {
    // Shared because both steps need it and std::function requires a copyable closure.
    auto found = std::make_shared<Found>();
    if (monitors) take_monitors(c, *monitors, *found);
    if (heads) take_heads(c, *heads, *found);
    afterReplies([c, found, screen, done] {
      for (size_t i = 0; i < found->names.size(); ++i) {
        Reply<xcb_get_atom_name_reply_t> name(xcb_get_atom_name_reply(c, found->names[i], nullptr),
                                              &std::free);
        // A failed name lookup falls back to the index among the kept monitors, so the second one
        // kept becomes "monitor-1".
        found->monitors[i].name =
            name ? std::string(xcb_get_atom_name_name(name.get()),
                               size_t(xcb_get_atom_name_name_length(name.get())))
                 : "monitor-" + std::to_string(i);
      }
      // Runs even when both sources gave nothing; choose_monitors then has only the screen size to
      // go by.
      done(choose_monitors(std::move(found->monitors), std::move(found->heads), screen));
    });
  });
}

}  // namespace os::x11
