// Reading the screen's monitors from RandR 1.5.
#include "backends/x11/protocol/monitor_list.h"

#include <xcb/randr.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace os::x11 {
namespace {

// A server may describe any number of monitors; more than this many is taken as the first ones.
constexpr int MAX_MONITORS = 64;

std::vector<MonitorInfo> whole_screen(IPoint screen) {
  return {MonitorInfo{"screen", Rect(0, 0, float(screen.x - 1), float(screen.y - 1))}};
}

struct NamedMonitors {
  std::vector<MonitorInfo> monitors;
  std::vector<xcb_get_atom_name_cookie_t> names;
};

}  // namespace

std::vector<MonitorInfo> MonitorList::Get() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_monitors;
}

bool MonitorList::Set(std::vector<MonitorInfo> monitors) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (monitors == m_monitors) return false;
  m_monitors = std::move(monitors);
  return true;
}

void read_monitors(xcb_connection_t* c, xcb_window_t root, bool randr15, IPoint screen,
                   const MonitorSteps& afterReplies,
                   std::function<void(std::vector<MonitorInfo>)> done) {
  if (!randr15) return afterReplies([screen, done] { done(whole_screen(screen)); });
  const xcb_randr_get_monitors_cookie_t cookie = xcb_randr_get_monitors(c, root, 1);
  afterReplies([c, cookie, screen, afterReplies, done] {
    std::unique_ptr<xcb_randr_get_monitors_reply_t, decltype(&std::free)> reply(
        xcb_randr_get_monitors_reply(c, cookie, nullptr), &std::free);
    auto named = std::make_shared<NamedMonitors>();
    if (reply) {
      xcb_randr_monitor_info_iterator_t it = xcb_randr_get_monitors_monitors_iterator(reply.get());
      for (int i = 0; it.rem > 0 && i < MAX_MONITORS; xcb_randr_monitor_info_next(&it), ++i) {
        const xcb_randr_monitor_info_t* m = it.data;
        if (m->width == 0 || m->height == 0) continue;
        named->monitors.push_back({"", Rect(float(m->x), float(m->y), float(m->x + m->width - 1),
                                            float(m->y + m->height - 1))});
        named->names.push_back(xcb_get_atom_name(c, m->name));
      }
    }
    afterReplies([c, named, screen, done] {
      for (size_t i = 0; i < named->names.size(); ++i) {
        std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> name(
            xcb_get_atom_name_reply(c, named->names[i], nullptr), &std::free);
        named->monitors[i].name =
            name ? std::string(xcb_get_atom_name_name(name.get()),
                               size_t(xcb_get_atom_name_name_length(name.get())))
                 : "monitor-" + std::to_string(i);
      }
      done(named->monitors.empty() ? whole_screen(screen) : std::move(named->monitors));
    });
  });
}

}  // namespace os::x11
