// One round of Looper::SyncAll: the answers of the loopers that were asked to sync.
#include "core/sync_round.h"

namespace os {

void SyncRound::Answer(const LoopQueue* queue, bool busy, uint64_t posted) {
  std::lock_guard lock(m_mutex);
  m_busy = m_busy || busy;
  m_posted[queue] = posted;
  if (--m_pending == 0) m_answered.notify_all();
}

void SyncRound::Withdraw() {
  std::lock_guard lock(m_mutex);
  if (--m_pending == 0) m_answered.notify_all();
}

bool SyncRound::Wait(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(m_mutex);
  return m_answered.wait_until(lock, deadline, [this] { return m_pending <= 0; });
}

bool SyncRound::WasQuiet(const LoopQueue* queue, uint64_t postedNow) const {
  std::lock_guard lock(m_mutex);
  auto it = m_posted.find(queue);
  // A looper that withdrew has ended; nothing more can be waiting for it.
  return it == m_posted.end() || it->second == postedNow;
}

bool SyncRound::AnyBusy() const {
  std::lock_guard lock(m_mutex);
  return m_busy;
}

}  // namespace os
