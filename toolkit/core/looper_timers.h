// os::LooperTimers: the pending timers of one looper. A timer that comes due on the toolkit's
// clock queues a tick, which carries its serial number, in the looper's queue, so that the
// handler's TimerTick runs on the loop like any message, in order with the rest.
//
// Thread-safe. A tick whose timer was removed or replaced after it was queued is recognised by
// its serial number and dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/timer_clock.h"

namespace os {

class LoopQueue;

class LooperTimers {
 public:
  explicit LooperTimers(std::weak_ptr<LoopQueue> queue) : m_queue(std::move(queue)) {}
  // Cancels what is still pending.
  ~LooperTimers();
  LooperTimers(const LooperTimers&) = delete;
  LooperTimers& operator=(const LooperTimers&) = delete;

  // A timer for the handler of `token` (-1: the looper itself) and `id`, due after `delay`
  // microseconds; it replaces a pending timer of the same token and id. A `work` timer keeps the
  // queue's syncs waiting until it has run (LoopQueue::AddPendingWork).
  void Add(int token, int id, bigtime_t delay, bool work = false);
  // False when no such timer was pending.
  bool Remove(int token, int id);
  // The (token, id) that the tick with `serial` stands for, no longer pending afterwards; nothing
  // for a tick of a timer that was removed or replaced since.
  struct Due {
    int token;
    int id;
  };
  std::optional<Due> Take(int64_t serial);

 private:
  struct Timer {
    int token;
    int id;
    int64_t serial;
    std::shared_ptr<TimerClock> clock;
    bool work;
  };
  // Tells the queue that a work timer starts or ends waiting.
  void CountWork(const Timer& timer, int delta);
  // Cancels `timer` with its clock and forgets it.
  void Drop(std::vector<Timer>::iterator timer);

  std::weak_ptr<LoopQueue> m_queue;
  std::mutex m_mutex;
  std::vector<Timer> m_timers;
  int64_t m_lastSerial = 0;
};

}  // namespace os
