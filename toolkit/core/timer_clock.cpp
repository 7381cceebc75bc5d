// The system's timer clock, and the process's choice of clock.
#include "core/timer_clock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "core/timer_queue.h"

namespace os {
namespace {

// Runs callbacks on one thread of its own, started with the first Schedule. While nothing is
// scheduled the thread waits on a condition with no deadline, so an idle program never wakes.
class SystemTimerClock : public TimerClock {
 public:
  ~SystemTimerClock() override {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }

  bigtime_t Now() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  uint64_t Schedule(bigtime_t due, Callback fire) override {
    std::lock_guard lock(m_mutex);
    const uint64_t handle = m_queue.Add(due, std::move(fire));
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    m_changed.notify_all();
    return handle;
  }

  void Cancel(uint64_t handle) override {
    std::lock_guard lock(m_mutex);
    const std::optional<bigtime_t> next = m_queue.NextDue();
    m_queue.Remove(handle);
    // The thread waits for the earliest timer: when that one went, it is told now, while the
    // canceller is busy anyway, rather than waking later for nothing.
    if (m_queue.NextDue() != next) m_changed.notify_all();
  }

 private:
  void Run() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
      const std::optional<bigtime_t> next = m_queue.NextDue();
      if (!next) {
        m_changed.wait(lock);
      } else if (std::optional<Callback> fire = m_queue.TakeDue(Now())) {
        lock.unlock();
        (*fire)();
        lock.lock();
      } else {
        m_changed.wait_until(
            lock, std::chrono::steady_clock::time_point(std::chrono::microseconds(*next)));
      }
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  TimerQueue m_queue;
  bool m_stopping = false;
  std::thread m_thread;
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
