// TitleStorm: one window retitled over and over from a connection of its own, on a thread of its
// own, until stopped. The title stormed is the one taskbars show first, the window manager's
// visible name (_NET_WM_VISIBLE_NAME): a window manager that shows every new name of a window
// (openbox draws it, then mirrors it there) would turn a storm of names into one of its own
// drawing, which the panel under test would then wait for; it leaves the visible name alone. At a
// rate, the storm never sends more than that many titles a second, also when it falls behind, so
// the load it makes is the same on a fast machine and on a slow one; without one it sends as fast
// as the X server takes them.
#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "x_client.h"

namespace tarvo::test {

class TitleStorm {
 public:
  // Titles a second for a storm as fast as the server takes them.
  static constexpr long FLAT_OUT = 0;

  TitleStorm(const std::string& display, xcb_window_t window, long titlesPerSecond);
  // Stops a storm that still runs, with the title it sent last.
  ~TitleStorm();
  TitleStorm(const TitleStorm&) = delete;
  TitleStorm& operator=(const TitleStorm&) = delete;

  // Waits until at least `count` titles have been sent; false when the deadline passes first.
  bool WaitForSent(long count, milliseconds deadline);
  // Ends the storm with `last` as the window's title and returns once the server has handled
  // it; gives the number of titles sent before it.
  long Stop(const std::string& last);

 private:
  void Run();
  void Title(const std::string& title);
  void Count(long sent);

  XClient m_x;
  const xcb_window_t m_window;
  const xcb_atom_t m_visibleName, m_utf8;
  const long m_rate;
  std::string m_last;
  std::atomic<bool> m_stop = false;
  std::mutex m_lock;
  std::condition_variable m_progress;
  long m_sent = 0;  // under m_lock
  std::thread m_thread;
};

}  // namespace tarvo::test
