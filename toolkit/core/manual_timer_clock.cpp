// A timer clock moved by hand.
#include "core/manual_timer_clock.h"

#include "core/loop_queue.h"

namespace os {

// Keeps waiting ticks in m_queue and posts those that have come due inside Advance, on its
// caller's thread. m_handles finds a tick by queue and serial for Cancel, and a firing tick erases
// its own entry before posting.
bigtime_t ManualTimerClock::Now() {
  std::lock_guard lock(m_mutex);
  return m_now;
}

void ManualTimerClock::Schedule(bigtime_t due, LoopQueue& queue, int64_t serial) {
  std::lock_guard lock(m_mutex);
  const Key key{&queue, serial};
  m_handles[key] = m_queue.Add(due, [this, key, target = queue.weak_from_this()] {
    {
      std::lock_guard forget(m_mutex);
      m_handles.erase(key);
    }
    if (std::shared_ptr<LoopQueue> q = target.lock()) q->PostTimer(key.second);
  });
}

void ManualTimerClock::Cancel(LoopQueue& queue, int64_t serial) {
  std::lock_guard lock(m_mutex);
  auto it = m_handles.find(Key{&queue, serial});
  if (it == m_handles.end()) return;
  m_queue.Remove(it->second);
  m_handles.erase(it);
}

void ManualTimerClock::Advance(bigtime_t span) {
  std::unique_lock lock(m_mutex);
  m_now += span;
  while (std::optional<TimerQueue::Callback> fire = m_queue.TakeDue(m_now)) {
    // The callback takes m_mutex itself to drop its handle, and std::mutex is not recursive, so
    // holding it here would deadlock.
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
