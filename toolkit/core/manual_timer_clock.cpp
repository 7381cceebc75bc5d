// A timer clock moved by hand.
#include "core/manual_timer_clock.h"

namespace os {

bigtime_t ManualTimerClock::Now() {
  std::lock_guard lock(m_mutex);
  return m_now;
}

uint64_t ManualTimerClock::Schedule(bigtime_t due, Callback fire) {
  std::lock_guard lock(m_mutex);
  return m_queue.Add(due, std::move(fire));
}

void ManualTimerClock::Cancel(uint64_t handle) {
  std::lock_guard lock(m_mutex);
  m_queue.Remove(handle);
}

void ManualTimerClock::Advance(bigtime_t span) {
  std::unique_lock lock(m_mutex);
  m_now += span;
  while (std::optional<Callback> fire = m_queue.TakeDue(m_now)) {
    lock.unlock();
    (*fire)();
    lock.lock();
  }
}

size_t ManualTimerClock::Scheduled() {
  std::lock_guard lock(m_mutex);
  return m_queue.Size();
}

}  // namespace os
