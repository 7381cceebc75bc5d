// os::ManualTimerClock: a timer clock that stands still until a test moves it, so that delays
// are tested exactly and without sleeping.
#pragma once

#include <mutex>

#include "core/timer_clock.h"
#include "core/timer_queue.h"

namespace os {

class ManualTimerClock : public TimerClock {
 public:
  bigtime_t Now() override;
  // A due time that has passed already is called by the next Advance, not at once.
  uint64_t Schedule(bigtime_t due, Callback fire) override;
  void Cancel(uint64_t handle) override;

  // Moves the clock on by `span` and calls, on the calling thread and before returning, every
  // callback that has come due, earliest first (in the order scheduled for equal times).
  // Callbacks scheduled meanwhile are called too if they have come due.
  void Advance(bigtime_t span);
  // How many callbacks wait to be called.
  size_t Scheduled();

 private:
  std::mutex m_mutex;
  bigtime_t m_now = 0;
  TimerQueue m_queue;
};

}  // namespace os
