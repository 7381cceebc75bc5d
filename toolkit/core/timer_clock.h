// os::TimerClock: the clock that loopers' timers run on — the system's steady clock, or one that
// a test moves by hand (core/manual_timer_clock.h) so that timing is tested without sleeping.
//
// A clock queues the tick of each scheduled timer once its time has come. On the system clock the
// loop that takes the tick waits for that time itself (LoopQueue::ArmTimer): a timer costs no
// thread and no hand-off from one, and an idle program, with no timer, never wakes. A manual
// clock queues ticks inside Advance. Every method is thread-safe.
#pragma once

#include <cstdint>
#include <memory>

namespace os {

class LoopQueue;

// A time or a span of time in microseconds.
using bigtime_t = int64_t;

class TimerClock {
 public:
  virtual ~TimerClock() = default;

  // Microseconds since an arbitrary start; never goes back.
  virtual bigtime_t Now() = 0;
  // Queues the tick of timer `serial` (LoopQueue::PostTimer) in `queue` once Now() has reached
  // `due` (at once, on the clock's own terms, for a time that has passed).
  virtual void Schedule(bigtime_t due, LoopQueue& queue, int64_t serial) = 0;
  // Forgets the tick of `serial` for `queue` if it has not been queued yet; anything else is
  // ignored.
  virtual void Cancel(LoopQueue& queue, int64_t serial) = 0;
};

// The clock of the process: the system's steady clock unless a test installed another. Holders of
// the pointer keep that clock alive after a replacement.
std::shared_ptr<TimerClock> timer_clock();
// Installs a clock (tests); null goes back to the system clock. Ticks scheduled on the previous
// clock are queued or dropped by that clock alone.
void set_timer_clock(std::shared_ptr<TimerClock> clock);

}  // namespace os
