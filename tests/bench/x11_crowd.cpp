// x11_crowd: a crowd of plain client windows on a private Xvfb under openbox, for whole-process
// benchmarks of panels. It starts the server and the window manager itself (the end-to-end
// tests' harness), prints "display :N" once openbox manages windows, and then reads commands
// from standard input, one a line, answering each on standard output once it has taken effect:
//
//   dock CLASS         waits until the window manager lists a viewable window whose WM_CLASS
//                      instance is CLASS (the panel under test)          -> "dock 0xID"
//   create N [DESKTOP] maps N windows on the current desktop, or on desktop number DESKTOP;
//                      answered once the window manager lists all of them in _NET_CLIENT_LIST
//                                                                        -> "created N"
//   retitle N          N title changes as fast as the client can send them, round robin over the
//                      crowd; answered once the server has handled them -> "retitled N"
//   storm RATE SECS    RATE * SECS title changes at RATE a second, paced by the clock; answered
//                      with the milliseconds it took, more than SECS when the server held the
//                      client back                                       -> "stormed N MS"
//   lone RATE SECS     two more windows on the current desktop and a third that the dock leaves
//                      out (skip taskbar) and that takes the focus; then the second is retitled
//                      RATE times a second (0: as fast as the client can) for SECS from a
//                      connection of its own, while the dock found by "dock" gets a sync request
//                      every PROBE_EVERY and, halfway, a click on the left quarter of its width
//                      (where the first window's button is when the two are its row) that should
//                      ask to activate the first window. Answered with the titles sent, titles
//                      sent a second, the slowest and the median sync answer in ms, how many
//                      answers said the dock was still busy, and the ms from the click to the
//                      request (-1 when it asked for another window or none)
//                                  -> "lone SENT PER_S SLOWEST_MS MEDIAN_MS BUSY CLICK_MS"
//   desktops N         N rewrites of the root's _NET_CURRENT_DESKTOP and _NET_NUMBER_OF_DESKTOPS,
//                      one after the other, as fast as the client can send them, as a hostile
//                      client might; then both as openbox had them. Answered once the server
//                      has handled them, with the milliseconds it took  -> "desktops N MS"
//   destroy            destroys the crowd; answered once the window manager lists none of it
//                                                                        -> "destroyed N"
//   sync               the toolkit's sync request to the dock found by "dock", again while it
//                      answers that it is still busy; answered once the dock has drained its
//                      queues and painted, with the time that took       -> "synced MS"
//   quit               ends the client, the window manager and the server
//
// A command that fails answers "error WHAT"; the client goes on with the next one. At the end of
// its input it ends as on "quit".
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "title_storm.h"
#include "x_client.h"
#include "x_server.h"

namespace tarvo::test {
namespace {

using Clock = std::chrono::steady_clock;

// The crowd's windows are small and sit where they ask to (USPosition), so that openbox does
// not look for free room among hundreds of others for each.
constexpr int WINDOW_SIZE = 50;
constexpr int WINDOW_POSITION = 10;
// WM_NORMAL_HINTS: 18 cards; the flags USPosition (1) and PPosition (4).
constexpr size_t SIZE_HINTS_CARDS = 18;
constexpr uint32_t US_POSITION = 1;
constexpr uint32_t P_POSITION = 4;
// Requests queued between flushes when sending as fast as possible.
constexpr int FLUSH_EVERY = 64;
// How often the rate-limited storm sends what is due.
constexpr std::chrono::milliseconds STORM_TICK(1);
// Waiting for the window manager to list or forget a thousand windows can take a while.
constexpr std::chrono::milliseconds LIST_DEADLINE(120000);
// How often "lone" asks the dock to sync while its storm lasts.
constexpr std::chrono::milliseconds PROBE_EVERY(250);
// _NET_CLIENT_LIST is read whole: far more windows than any run here creates.
constexpr uint32_t CLIENT_LIST_CARDS = 1u << 20;

class Crowd {
 public:
  explicit Crowd(XClient& x) : m_x(x) {
    m_clientList = x.Atom("_NET_CLIENT_LIST");
    m_netName = x.Atom("_NET_WM_NAME");
    m_utf8 = x.Atom("UTF8_STRING");
    x.SelectInput(x.Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
  }

  bool Create(int count, std::optional<uint32_t> desktop) {
    for (int i = 0; i < count; ++i) m_windows.push_back(CreateOne(m_windows.size() + 1, desktop));
    xcb_flush(m_x.get());
    return WaitForList([&](const std::unordered_set<xcb_window_t>& listed) {
      for (xcb_window_t w : m_windows)
        if (!listed.count(w)) return false;
      return true;
    });
  }

  // Retitles `count` times, round robin, flushing every few requests.
  long Retitle(long count) {
    for (long i = 0; i < count; ++i) {
      NextTitle();
      if (i % FLUSH_EVERY == 0) xcb_flush(m_x.get());
    }
    RoundTrip();
    return count;
  }

  // Retitles at `rate` a second for `duration`, sending at each tick what is due by then.
  long Storm(long rate, std::chrono::milliseconds duration) {
    const long total = rate * duration.count() / 1000;
    const auto start = Clock::now();
    long sent = 0;
    for (auto tick = start; sent < total;) {
      tick += STORM_TICK;
      std::this_thread::sleep_until(tick);
      const auto elapsed =
          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
      const long due = std::min<long>(total, rate * elapsed.count() / 1000000);
      for (; sent < due; ++sent) NextTitle();
      xcb_flush(m_x.get());
    }
    RoundTrip();
    return sent;
  }

  // Rewrites the root's desktop properties `count` times, flat out, then restores them.
  long RewriteDesktops(long count) {
    const std::optional<std::vector<uint32_t>> current =
        m_x.Property32(m_x.Root(), "_NET_CURRENT_DESKTOP");
    const std::optional<std::vector<uint32_t>> desktops =
        m_x.Property32(m_x.Root(), "_NET_NUMBER_OF_DESKTOPS");
    const xcb_atom_t currentAtom = m_x.Atom("_NET_CURRENT_DESKTOP");
    const xcb_atom_t countAtom = m_x.Atom("_NET_NUMBER_OF_DESKTOPS");
    for (long i = 0; i < count; ++i) {
      const bool which = i % 2 == 0;
      const uint32_t value = which ? uint32_t(i / 2 % 2) : uint32_t(2 + i / 2 % 3);
      xcb_change_property(m_x.get(), XCB_PROP_MODE_REPLACE, m_x.Root(),
                          which ? currentAtom : countAtom, XCB_ATOM_CARDINAL, 32, 1, &value);
      if (i % FLUSH_EVERY == 0) xcb_flush(m_x.get());
    }
    if (desktops)
      m_x.SetProperty32(m_x.Root(), "_NET_NUMBER_OF_DESKTOPS", XCB_ATOM_CARDINAL, *desktops);
    if (current) m_x.SetProperty32(m_x.Root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, *current);
    RoundTrip();
    return count;
  }

  bool Destroy(size_t& count) {
    count = m_windows.size();
    const std::unordered_set<xcb_window_t> gone(m_windows.begin(), m_windows.end());
    for (xcb_window_t w : m_windows) xcb_destroy_window(m_x.get(), w);
    m_windows.clear();
    xcb_flush(m_x.get());
    return WaitForList([&](const std::unordered_set<xcb_window_t>& listed) {
      for (xcb_window_t w : listed)
        if (gone.count(w)) return false;
      return true;
    });
  }

  bool Empty() const { return m_windows.empty(); }

 private:
  xcb_window_t CreateOne(size_t number, std::optional<uint32_t> desktop) {
    xcb_connection_t* c = m_x.get();
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, m_x.Root(), WINDOW_POSITION, WINDOW_POSITION,
                      WINDOW_SIZE, WINDOW_SIZE, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::string cls = std::string("crowd") + '\0' + "Crowd" + '\0';
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        uint32_t(cls.size()), cls.data());
    SetTitle(w, "crowd " + std::to_string(number));
    std::vector<uint32_t> hints(SIZE_HINTS_CARDS, 0);
    hints[0] = US_POSITION | P_POSITION;
    hints[1] = hints[2] = WINDOW_POSITION;
    hints[3] = hints[4] = WINDOW_SIZE;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, uint32_t(hints.size()), hints.data());
    if (desktop) m_x.SetProperty32(w, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {*desktop});
    xcb_map_window(c, w);
    return w;
  }

  void SetTitle(xcb_window_t w, const std::string& title) {
    xcb_change_property(m_x.get(), XCB_PROP_MODE_REPLACE, w, m_netName, m_utf8, 8,
                        uint32_t(title.size()), title.data());
  }

  void NextTitle() {
    if (m_windows.empty()) return;
    const size_t i = size_t(m_changes % long(m_windows.size()));
    SetTitle(m_windows[i], "crowd " + std::to_string(i + 1) + " #" + std::to_string(++m_changes));
  }

  // Returns once the server has handled every request sent before.
  void RoundTrip() {
    std::free(xcb_get_input_focus_reply(m_x.get(), xcb_get_input_focus(m_x.get()), nullptr));
  }

  std::unordered_set<xcb_window_t> Listed() {
    xcb_connection_t* c = m_x.get();
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
        xcb_get_property_reply(
            c,
            xcb_get_property(c, 0, m_x.Root(), m_clientList, XCB_ATOM_WINDOW, 0, CLIENT_LIST_CARDS),
            nullptr),
        &std::free);
    std::unordered_set<xcb_window_t> listed;
    if (!r || r->format != 32) return listed;
    const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
    listed.insert(v, v + xcb_get_property_value_length(r.get()) / 4);
    return listed;
  }

  // Reads the client list again only when the window manager has changed it.
  template <typename Done>
  bool WaitForList(Done done) {
    bool changed = true;
    return m_x.WaitUntil(
        [&] {
          if (!changed) return false;
          changed = false;
          return done(Listed());
        },
        LIST_DEADLINE,
        [&](const xcb_generic_event_t& e) {
          const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
          if ((e.response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p.atom == m_clientList)
            changed = true;
        });
  }

  XClient& m_x;
  std::vector<xcb_window_t> m_windows;
  long m_changes = 0;
  xcb_atom_t m_clientList = XCB_ATOM_NONE;
  xcb_atom_t m_netName = XCB_ATOM_NONE;
  xcb_atom_t m_utf8 = XCB_ATOM_NONE;
};

// Sync requests to `dock` until one is answered with its queues drained: a dock that is still
// busy when its own wait for them ends answers that it is not.
bool SyncDrained(XClient& x, xcb_window_t dock, Clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    if (x.Sync(dock, left)) return true;
  }
}

// Milliseconds to a tenth.
std::string Milliseconds(Clock::duration d) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f",
                double(std::chrono::duration_cast<std::chrono::microseconds>(d).count()) / 1000);
  return text;
}

void Answer(const std::string& line) {
  std::cout << line << std::endl;
}

// The "lone" command: one window of the dock's row retitled at `rate` while the dock is probed.
std::string Lone(XClient& x, const std::string& display, xcb_window_t dock, long rate,
                 std::chrono::milliseconds duration) {
  const xcb_window_t target = x.CreateClient("lone-target", {50, 50, 200, 100});
  const xcb_window_t stormed = x.CreateClient("lone-stormed", {300, 50, 200, 100});
  const xcb_window_t focus =
      x.CreateClient("lone-focus", {550, 50, 200, 100}, {"_NET_WM_STATE_SKIP_TASKBAR"});
  if (!x.Activate(focus, LIST_DEADLINE)) return "error the window manager did not focus a window";
  if (!SyncDrained(x, dock, Clock::now() + LIST_DEADLINE)) {
    return "error the dock did not drain its queues";
  }
  const std::optional<Geometry> strip = x.RootGeometry(dock);
  if (!strip) return "error the dock is gone";

  TitleStorm storm(display, stormed, rate);
  std::vector<Clock::duration> syncs;
  int busy = 0;
  std::optional<Clock::duration> click;
  bool clicked = false;
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + duration, clickAt = start + duration / 2;
  for (Clock::time_point probe = start + PROBE_EVERY; Clock::now() < end; probe += PROBE_EVERY) {
    std::this_thread::sleep_until(probe);
    const Clock::time_point asked = Clock::now();
    if (!x.Sync(dock, LIST_DEADLINE)) ++busy;
    syncs.push_back(Clock::now() - asked);
    if (!clicked && Clock::now() >= clickAt) {
      clicked = true;
      const Clock::time_point pressed = Clock::now();
      if (x.ClickForActivation(dock, strip->width / 4, strip->height / 2, LIST_DEADLINE) ==
          target) {
        click = Clock::now() - pressed;
      }
    }
  }
  const long sent = storm.Stop("lone");
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (syncs.empty()) return "error the storm was too short for a sync request";
  std::sort(syncs.begin(), syncs.end());
  return "lone " + std::to_string(sent) + " " + std::to_string(long(double(sent) / seconds)) + " " +
         Milliseconds(syncs.back()) + " " + Milliseconds(syncs[syncs.size() / 2]) + " " +
         std::to_string(busy) + " " + (click ? Milliseconds(*click) : std::string("-1"));
}

int Run() {
  XServer server;
  server.StartWindowManager();
  XClient x(server.Name());
  Crowd crowd(x);
  xcb_window_t dock = XCB_WINDOW_NONE;
  Answer("display " + server.Name());

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "dock") {
      std::string instance;
      in >> instance;
      dock = x.WaitForListedClass(instance);
      if (dock == XCB_WINDOW_NONE) {
        Answer("error the window manager lists no viewable window of class " + instance);
      } else {
        char id[16];
        std::snprintf(id, sizeof(id), "0x%x", dock);
        Answer(std::string("dock ") + id);
      }
    } else if (command == "create") {
      int count = 0;
      std::optional<uint32_t> desktop;
      if (uint32_t number; in >> count && in >> number) desktop = number;
      if (count <= 0) {
        Answer("error create takes a positive count");
      } else if (!crowd.Create(count, desktop)) {
        Answer("error the window manager did not list the windows");
      } else {
        Answer("created " + std::to_string(count));
      }
    } else if (command == "retitle") {
      long count = 0;
      if (!(in >> count) || count <= 0 || crowd.Empty()) {
        Answer("error retitle takes a positive count and a crowd");
      } else {
        Answer("retitled " + std::to_string(crowd.Retitle(count)));
      }
    } else if (command == "storm") {
      long rate = 0;
      double seconds = 0;
      if (!(in >> rate >> seconds) || rate <= 0 || seconds <= 0 || crowd.Empty()) {
        Answer("error storm takes a positive rate, seconds and a crowd");
      } else {
        const auto duration = std::chrono::milliseconds(long(seconds * 1000));
        const auto start = Clock::now();
        const long sent = crowd.Storm(rate, duration);
        Answer("stormed " + std::to_string(sent) + " " + Milliseconds(Clock::now() - start));
      }
    } else if (command == "desktops") {
      long count = 0;
      if (!(in >> count) || count <= 0) {
        Answer("error desktops takes a positive count");
      } else {
        const auto start = Clock::now();
        const long sent = crowd.RewriteDesktops(count);
        Answer("desktops " + std::to_string(sent) + " " + Milliseconds(Clock::now() - start));
      }
    } else if (command == "lone") {
      long rate = -1;
      double seconds = 0;
      if (!(in >> rate >> seconds) || rate < 0 || seconds <= 0) {
        Answer("error lone takes a rate (0 or more) and seconds");
      } else if (dock == XCB_WINDOW_NONE) {
        Answer("error no dock to click");
      } else {
        Answer(Lone(x, server.Name(), dock, rate, std::chrono::milliseconds(long(seconds * 1000))));
      }
    } else if (command == "destroy") {
      size_t count = 0;
      if (!crowd.Destroy(count)) {
        Answer("error the window manager still lists the windows");
      } else {
        Answer("destroyed " + std::to_string(count));
      }
    } else if (command == "sync") {
      const auto start = Clock::now();
      if (dock == XCB_WINDOW_NONE) {
        Answer("error no dock to sync with");
      } else if (!SyncDrained(x, dock, start + LIST_DEADLINE)) {
        Answer("error the dock did not drain its queues");
      } else {
        Answer("synced " + Milliseconds(Clock::now() - start));
      }
    } else if (command == "quit") {
      break;
    } else if (!command.empty()) {
      Answer("error unknown command " + command);
    }
  }
  return 0;
}

}  // namespace
}  // namespace tarvo::test

int main() {
  try {
    return tarvo::test::Run();
  } catch (const std::exception& e) {
    std::cerr << "x11_crowd: " << e.what() << "\n";
    return 1;
  }
}
