// os::ManualTimerClock: a timer clock that stands still until a test moves it, so that delays
// are tested exactly and without sleeping.
#pragma once

#include <map>
#include <mutex>
#include <utility>

#include "core/timer_clock.h"
#include "core/timer_queue.h"

namespace os {

class ManualTimerClock : public TimerClock {
 public:
  bigtime_t Now() override;
  // A due time that has passed already is queued by the next Advance, not at once.
  void Schedule(bigtime_t due, LoopQueue& queue, int64_t serial) override;
  void Cancel(LoopQueue& queue, int64_t serial) override;

  // Moves the clock on by `span` and queues, on the calling thread and before returning, every
  // tick that has come due, earliest first (in the order scheduled for equal times). Ticks
  // scheduled meanwhile are queued too if they have come due.
  void Advance(bigtime_t span);
  // How many ticks wait to be queued.
  size_t Scheduled();

 private:
  using Key = std::pair<const LoopQueue*, int64_t>;

  std::mutex m_mutex;
  bigtime_t m_now = 0;
  TimerQueue m_queue;
  // The handle in m_queue of each tick still waiting.
  std::map<Key, uint64_t> m_handles;
};

}  // namespace os
