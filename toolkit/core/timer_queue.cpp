// The callbacks of a timer clock, ordered by due time.
#include "core/timer_queue.h"

namespace os {

uint64_t TimerQueue::Add(bigtime_t due, Callback fire) {
  const uint64_t handle = ++m_lastHandle;
  m_due.emplace(std::make_pair(due, handle), std::move(fire));
  return handle;
}

void TimerQueue::Remove(uint64_t handle) {
  // Few timers wait at a time (one per resting pointer), so a walk is cheaper than an index.
  for (auto it = m_due.begin(); it != m_due.end(); ++it) {
    if (it->first.second != handle) continue;
    m_due.erase(it);
    return;
  }
}

std::optional<TimerQueue::Callback> TimerQueue::TakeDue(bigtime_t now) {
  if (m_due.empty() || m_due.begin()->first.first > now) return std::nullopt;
  Callback fire = std::move(m_due.begin()->second);
  m_due.erase(m_due.begin());
  return fire;
}

}  // namespace os
