// os::TimerClock: the clock that loopers' timers run on — the system's steady clock, or one that
// a test moves by hand (core/manual_timer_clock.h) so that timing is tested without sleeping.
//
// A clock calls each scheduled callback once, when its time has come: the system clock on a
// thread of its own, which exists only once something was scheduled and blocks without waking
// while nothing is; a manual clock inside Advance. Callbacks must be short and must not call the
// clock that runs them. Every method is thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace os {

// A time or a span of time in microseconds.
using bigtime_t = int64_t;

class TimerClock {
 public:
  using Callback = std::function<void()>;

  virtual ~TimerClock() = default;

  // Microseconds since an arbitrary start; never goes back.
  virtual bigtime_t Now() = 0;
  // Calls `fire` once Now() has reached `due` (at once, on the clock's own terms, for a time that
  // has passed). Returns a handle for Cancel, never 0.
  virtual uint64_t Schedule(bigtime_t due, Callback fire) = 0;
  // Forgets a callback that has not been called yet; any other handle is ignored.
  virtual void Cancel(uint64_t handle) = 0;
};

// The clock of the process: the system's steady clock unless a test installed another. Holders of
// the pointer keep that clock alive after a replacement.
std::shared_ptr<TimerClock> timer_clock();
// Installs a clock (tests); null goes back to the system clock. Callbacks scheduled on the previous
// clock are called or dropped by that clock alone.
void set_timer_clock(std::shared_ptr<TimerClock> clock);

}  // namespace os
