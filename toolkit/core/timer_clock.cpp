// The system's timer clock, and the process's choice of clock.
#include "core/timer_clock.h"

#include <chrono>
#include <mutex>

#include "core/loop_queue.h"

namespace os {
namespace {

// The steady clock, whose times each loop waits for on its own queue.
class SystemTimerClock : public TimerClock {
 public:
  bigtime_t Now() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  void Schedule(bigtime_t due, LoopQueue& queue, int64_t serial) override {
    queue.ArmTimer(serial, std::chrono::steady_clock::time_point(std::chrono::microseconds(due)));
  }

  void Cancel(LoopQueue& queue, int64_t serial) override { queue.DisarmTimer(serial); }
};

struct Choice {
  std::mutex lock;
  std::shared_ptr<TimerClock> system = std::make_shared<SystemTimerClock>();
  std::shared_ptr<TimerClock> current = system;
};

// Never destroyed, so that loopers still running while the process exits find their clock.
Choice& choice() {
  static Choice* c = new Choice;
  return *c;
}

}  // namespace

std::shared_ptr<TimerClock> timer_clock() {
  Choice& c = choice();
  std::lock_guard lock(c.lock);
  return c.current;
}

void set_timer_clock(std::shared_ptr<TimerClock> clock) {
  Choice& c = choice();
  std::lock_guard lock(c.lock);
  c.current = clock ? std::move(clock) : c.system;
}

}  // namespace os
