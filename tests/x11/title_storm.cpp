// The storm's thread: batches of titles on a clock, or as fast as the connection takes them.
#include "title_storm.h"

#include <algorithm>
#include <cstdlib>

namespace tarvo::test {

namespace {

using Clock = std::chrono::steady_clock;

// A storm at a rate sends a batch every tick: what the rate allows in one.
constexpr std::chrono::microseconds TICK(1000);
// A storm flat out flushes after this many titles.
constexpr long FLUSH_EVERY = 64;

}  // namespace

TitleStorm::TitleStorm(const std::string& display, xcb_window_t window, long titlesPerSecond)
    : m_x(display),
      m_window(window),
      m_visibleName(m_x.Atom("_NET_WM_VISIBLE_NAME")),
      m_utf8(m_x.Atom("UTF8_STRING")),
      m_rate(std::max(titlesPerSecond, FLAT_OUT)) {
  m_thread = std::thread([this] { Run(); });
}

TitleStorm::~TitleStorm() {
  if (m_thread.joinable()) Stop("storm over");
}

bool TitleStorm::WaitForSent(long count, milliseconds deadline) {
  std::unique_lock<std::mutex> hold(m_lock);
  return m_progress.wait_for(hold, deadline, [&] { return m_sent >= count; });
}

long TitleStorm::Stop(const std::string& last) {
  m_last = last;
  m_stop = true;
  m_thread.join();
  std::lock_guard<std::mutex> hold(m_lock);
  return m_sent;
}

void TitleStorm::Title(const std::string& title) {
  xcb_change_property(m_x.get(), XCB_PROP_MODE_REPLACE, m_window, m_visibleName, m_utf8, 8,
                      uint32_t(title.size()), title.data());
}

void TitleStorm::Count(long sent) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_sent = sent;
  }
  m_progress.notify_all();
}

void TitleStorm::Run() {
  const long batch =
      m_rate == FLAT_OUT ? FLUSH_EVERY : std::max(1L, m_rate * TICK.count() / 1000000);
  // Ticks lost to a busy machine are not made up for: the schedule goes on from the late one, so
  // no burst ever catches up and the storm stays at or below its rate.
  Clock::time_point next = Clock::now();
  long sent = 0;
  while (!m_stop) {
    for (long i = 0; i < batch; ++i) Title("storm title " + std::to_string(sent++));
    xcb_flush(m_x.get());
    Count(sent);
    if (m_rate == FLAT_OUT) continue;
    next = std::max(next + TICK, Clock::now());
    std::this_thread::sleep_until(next);
  }
  Title(m_last);
  std::free(xcb_get_input_focus_reply(m_x.get(), xcb_get_input_focus(m_x.get()), nullptr));
}

}  // namespace tarvo::test
