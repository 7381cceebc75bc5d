// os::TimerQueue: the callbacks a test's timer clock (core/manual_timer_clock.h) waits to call,
// earliest first.
//
// Not thread-safe: the clock guards its queue with its own lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "core/timer_clock.h"

namespace os {

class TimerQueue {
 public:
  using Callback = std::function<void()>;

  // Returns the handle of the new entry, never 0.
  uint64_t Add(bigtime_t due, Callback fire);
  void Remove(uint64_t handle);
  // Takes out the earliest callback if it is due at `now` (for equal times the one added first).
  std::optional<Callback> TakeDue(bigtime_t now);
  size_t Size() const { return m_due.size(); }

 private:
  std::map<std::pair<bigtime_t, uint64_t>, Callback> m_due;
  uint64_t m_lastHandle = 0;
};

}  // namespace os
