// The timers of a looper and their tick messages.
#include "core/looper_timers.h"

#include <algorithm>

#include "core/loop_queue.h"

namespace os {

// Pending timers sit in a list under one mutex, each known to its clock and to the queue by a
// serial number. A timer leaves the list through Drop, which cancels it, or through Take, when its
// tick reaches the loop; both undo the work count that Add raised.
LooperTimers::~LooperTimers() {
  std::lock_guard lock(m_mutex);
  while (!m_timers.empty()) Drop(m_timers.begin());
}

void LooperTimers::CountWork(const Timer& timer, int delta) {
  if (!timer.work) return;
  if (std::shared_ptr<LoopQueue> queue = m_queue.lock()) queue->AddPendingWork(delta);
}

// The caller holds m_mutex. The erase comes last because it invalidates the iterator the other
// steps read.
void LooperTimers::Drop(std::vector<Timer>::iterator timer) {
  if (std::shared_ptr<LoopQueue> queue = m_queue.lock())
    timer->clock->Cancel(*queue, timer->serial);
  CountWork(*timer, -1);
  m_timers.erase(timer);
}

void LooperTimers::Add(int token, int id, bigtime_t delay, bool work) {
  std::lock_guard lock(m_mutex);
  auto same = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const Timer& t) { return t.token == token && t.id == id; });
  if (same != m_timers.end()) Drop(same);
  // Counting starts at 1, as a serial of 0 marks a queue entry that is no tick.
  const int64_t serial = ++m_lastSerial;
  std::shared_ptr<TimerClock> clock = timer_clock();
  // A queue that is gone takes no tick; the timer is only kept for Remove.
  if (std::shared_ptr<LoopQueue> queue = m_queue.lock()) {
    // A negative delay counts as 0, so the timer is due at once. Its tick cannot overtake the
    // push_back below, because Take needs the mutex held here.
    clock->Schedule(clock->Now() + std::max<bigtime_t>(delay, 0), *queue, serial);
  }
  // The clock is kept so that Drop cancels with the one that scheduled the timer.
  m_timers.push_back(Timer{token, id, serial, std::move(clock), work});
  CountWork(m_timers.back(), 1);
}

bool LooperTimers::Remove(int token, int id) {
  std::lock_guard lock(m_mutex);
  auto timer = std::find_if(m_timers.begin(), m_timers.end(),
                            [&](const Timer& t) { return t.token == token && t.id == id; });
  if (timer == m_timers.end()) return false;
  Drop(timer);
  return true;
}

std::optional<LooperTimers::Due> LooperTimers::Take(int64_t serial) {
  std::lock_guard lock(m_mutex);
  auto timer = std::find_if(m_timers.begin(), m_timers.end(),
                            [&](const Timer& t) { return t.serial == serial; });
  if (timer == m_timers.end()) return std::nullopt;
  const Due due{timer->token, timer->id};
  // Its clock has called it already: nothing to cancel.
  CountWork(*timer, -1);
  m_timers.erase(timer);
  return due;
}

}  // namespace os
