// The message queue of one looper and the state of its loop.
//
// It is shared (std::shared_ptr) by the looper, the sink of the looper's port and the looper
// registry, so a sender that found the port just before the looper went away meets a closed
// queue rather than freed memory. One mutex guards it; the loop blocks on a condition variable,
// which a post inside a PostBatch (core/post_batch.h) signals only when the batch ends, and until
// the earliest of the timers armed in it: a timer's tick is queued by the loop itself, when it
// looks for its next message, so that no other thread wakes to hand it over. A notice posted
// within the span of a WakeHold (core/wake_hold.h) after the loop last took notices is queued
// without a signal; the hold signals it later, or anything else posted does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "core/message.h"
#include "core/pending_message.h"
#include "core/ports.h"
#include "core/status.h"
#include "core/timer_clock.h"

namespace os {

class SyncRound;

class LoopQueue : public std::enable_shared_from_this<LoopQueue> {
 public:
  struct Entry {
    Message message;
    // Set for a sync request of Looper::SyncAll.
    std::shared_ptr<SyncRound> sync;
    // Set (non-zero) for the tick of a looper timer: its serial number (core/looper_timers.h).
    int64_t timer = 0;
    // Set for a pending message until Pop takes its content into `message`.
    std::shared_ptr<PendingMessage> pending = nullptr;
    // Posted inside a WakeHold::Notices scope.
    bool notice = false;
  };

  LoopQueue() = default;
  // Releases the pending messages still queued (a loop that never ran), so that their senders
  // queue their next changes afresh.
  ~LoopQueue();
  LoopQueue(const LoopQueue&) = delete;
  LoopQueue& operator=(const LoopQueue&) = delete;

  // Appends a message; ERR_GONE once the queue is closed.
  status_t Post(Message&& message);
  // Appends the tick of the timer with this serial number (not 0). Only the toolkit's timers post
  // ticks, so no message from outside can pass for one. ERR_GONE once the queue is closed.
  status_t PostTimer(int64_t serial);
  // The tick of the timer with this serial number (not 0) is queued once the steady clock has
  // reached `due`, behind what was queued before the loop looked; an armed tick is forgotten by
  // DisarmTimer, and once queued.
  void ArmTimer(int64_t serial, std::chrono::steady_clock::time_point due);
  void DisarmTimer(int64_t serial);
  // Appends a message whose content Pop takes; ERR_GONE once the queue is closed.
  status_t PostPending(const std::shared_ptr<PendingMessage>& message);
  // Wakes the loop, for the posts of a batch that has ended or of a hold whose time came, unless
  // it has taken them already.
  void Wake();
  // Appends a sync request; false when the loop is not running.
  bool PostSync(const std::shared_ptr<SyncRound>& round);

  // Marks the loop as running; false when it already runs, has ended or the queue is closed.
  bool Begin();
  // Records the thread that runs the loop.
  void SetLoopThread(std::thread::id id);
  bool IsLoopThread() const;
  bool IsRunning() const;

  // Takes the next message; with `wait` it blocks until there is one. False when the queue is
  // empty (and `wait` is false) or closed.
  bool Pop(Entry* entry, bool wait);
  // Closes the queue: posts fail from now on and the loop ends before its next message.
  void Close();
  bool IsClosed() const;
  // Records that the looper object is gone, so the loop must not call into it any more.
  void MarkDestroyed();
  bool IsDestroyed() const;

  // Keeps a sync request that the loop has taken until the queue drains.
  void HoldSync(std::shared_ptr<SyncRound> round);
  // Answers the held sync requests; the loop calls it after its Idle hook.
  void AnswerSyncs();
  // Work put off on a timer (LooperTimers): while any is pending, held syncs are not answered.
  void AddPendingWork(int delta);
  // Messages (not sync requests) waiting to be taken.
  bool HasQueuedMessages() const;
  // Marks the loop as ended: drops what is still queued, answers pending sync requests and wakes
  // WaitEnded.
  void Finish();
  // Waits until a loop that has begun has ended; returns at once for one that never began.
  void WaitEnded();

  uint64_t PostCount() const;
  // How often posts have signalled the loop (each wakes a waiting loop once): a notice that waits
  // in a hold has not.
  uint64_t Signals() const;

 private:
  enum class State { kNew, kRunning, kEnded };

  // After a post, under the lock: wakes the loop now, or has the calling thread's batch or hold do
  // it.
  void Posted(bool notice);
  // Under the lock: wakes a loop that waits.
  void Signal();
  // Under the lock: queues the ticks of the armed timers that have come due, earliest first.
  void QueueDueTimers();
  // Under the lock: whether an armed timer has come due and waits to be queued.
  bool TimerDue() const;

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Entry> m_entries;
  // Armed timers: due time and serial number, earliest first.
  std::set<std::pair<std::chrono::steady_clock::time_point, int64_t>> m_timers;
  std::vector<std::shared_ptr<SyncRound>> m_held;
  int m_pendingWork = 0;
  State m_state = State::kNew;
  bool m_closed = false;
  bool m_destroyed = false;
  std::thread::id m_loopThread;
  // Messages ever posted (sync requests aside): SyncAll compares it before and after a round.
  uint64_t m_posted = 0;
  uint64_t m_signals = 0;
  // The loop has taken a notice since it last waited.
  bool m_tookNotices = false;
  // When the loop last went to wait after taking notices (timer clock), once it has.
  std::optional<bigtime_t> m_noticesTaken;
};

// The sink behind a looper's port: delivers into its queue.
class LoopQueueSink : public PortSink {
 public:
  explicit LoopQueueSink(std::shared_ptr<LoopQueue> queue) : m_queue(std::move(queue)) {}
  void Deliver(Message&& message) override { m_queue->Post(std::move(message)); }
  void DeliverPending(const std::shared_ptr<PendingMessage>& message) override {
    // A closed queue never takes it: the sender's next change queues afresh.
    if (m_queue->PostPending(message) != OK) message->Take();
  }

 private:
  std::shared_ptr<LoopQueue> m_queue;
};

}  // namespace os
