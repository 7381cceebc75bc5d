// One round of Looper::SyncAll: the answers of the loopers that were asked to sync.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace os {

class LoopQueue;

class SyncRound {
 public:
  explicit SyncRound(int expected) : m_pending(expected) {}

  // A looper's answer, given once its queue has drained and its Idle hook has run. `busy` when
  // messages were still queued behind the request; `posted` is its queue's post count then.
  void Answer(const LoopQueue* queue, bool busy, uint64_t posted);
  // A looper that was counted but could not take the request (its loop had just ended).
  void Withdraw();

  // Waits for every answer; false when `deadline` passed first.
  bool Wait(std::chrono::steady_clock::time_point deadline);

  // True when some looper still had messages queued when it answered.
  bool AnyBusy() const;
  // True when `queue`, now at post count `postedNow`, has been posted nothing since it answered.
  bool WasQuiet(const LoopQueue* queue, uint64_t postedNow) const;

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_answered;
  int m_pending;
  bool m_busy = false;
  std::unordered_map<const LoopQueue*, uint64_t> m_posted;
};

}  // namespace os
