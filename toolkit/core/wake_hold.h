// WakeHold: a reader thread's notices to a looper that has just taken some cross together, once
// the looper could show them, with one wake-up.
//
// A looper that has taken notices (a window registry's notifications: a title, a new window) has
// just shown them, and what shows them follows at most once a frame. Waking it for each notice
// that comes within that frame costs a futex call and a context switch a notice, for nothing it
// could show sooner. So while a thread owns a WakeHold, a post it makes inside a Notices scope to
// a looper that took notices less than the hold's span ago is queued at once, in order, but the
// looper is not woken: it is woken once, a span after it last took notices, when the thread calls
// WakeDue; the thread's own wait ends by Due(), which is set only while something is held, so an
// idle thread still sleeps without a timeout. A notice that comes after a quiet span crosses at
// once.
//
// Only the wake-up waits, never the message: anything else that reaches the looper (input, a sync
// request, a timer) wakes it as always, and it takes the held notices, which were queued first,
// before it. So a sync's answer still covers every notice posted before it.
//
// Per thread; times are on the process's timer clock (core/timer_clock.h). A thread without a
// WakeHold, and posts outside a Notices scope, wake as before (or at the end of a PostBatch).
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/timer_clock.h"

namespace os {

class LoopQueue;

class WakeHold {
 public:
  // Holds for the calling thread, `span` microseconds after a looper last took notices.
  explicit WakeHold(bigtime_t span);
  // Wakes every looper it still holds.
  ~WakeHold();
  WakeHold(const WakeHold&) = delete;
  WakeHold& operator=(const WakeHold&) = delete;

  // Within its scope the calling thread's posts are notices (scopes nest).
  class Notices {
   public:
    Notices();
    ~Notices();
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;

   private:
    bool m_outermost;
  };

  // The earliest time a held looper is to be woken; none while nothing is held.
  std::optional<bigtime_t> Due() const;
  // Wakes the loopers whose time has come.
  void WakeDue();

  // For LoopQueue and PostBatch: the calling thread's hold, if it has one.
  static WakeHold* Current();
  // Whether the calling thread is inside a Notices scope.
  static bool InNotices();
  bigtime_t Span() const { return m_span; }
  bigtime_t Now() const { return m_clock->Now(); }
  // `queue` got a notice that waits until `due`; replaces an earlier due time of the queue, which
  // it worked out from an older take.
  void Hold(std::shared_ptr<LoopQueue> queue, bigtime_t due);
  // `queue` was woken otherwise: nothing of it waits any more.
  void Forget(const LoopQueue* queue);

 private:
  const bigtime_t m_span;
  const std::shared_ptr<TimerClock> m_clock;
  // A reader posts to a few loopers (a strip per monitor): a walk beats a map.
  std::vector<std::pair<std::shared_ptr<LoopQueue>, bigtime_t>> m_held;
};

}  // namespace os
