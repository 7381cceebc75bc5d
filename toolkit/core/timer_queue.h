// os::TimerQueue: the callbacks a timer clock waits to call, earliest first.
//
// Not thread-safe: each clock guards its queue with its own lock.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "core/timer_clock.h"

namespace os {

class TimerQueue {
 public:
  // Returns the handle of the new entry, never 0.
  uint64_t Add(bigtime_t due, TimerClock::Callback fire);
  void Remove(uint64_t handle);
  // The earliest due time; nothing when the queue is empty.
  std::optional<bigtime_t> NextDue() const;
  // Takes out the earliest callback if it is due at `now` (for equal times the one added first).
  std::optional<TimerClock::Callback> TakeDue(bigtime_t now);
  size_t Size() const { return m_due.size(); }

 private:
  std::map<std::pair<bigtime_t, uint64_t>, TimerClock::Callback> m_due;
  uint64_t m_lastHandle = 0;
};

}  // namespace os
