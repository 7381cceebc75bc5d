// The message queue of one looper and the state of its loop.
#include "core/loop_queue.h"

#include <algorithm>
#include <utility>

#include "core/codes.h"
#include "core/post_batch.h"
#include "core/sync_round.h"
#include "core/wake_hold.h"

namespace os {

LoopQueue::~LoopQueue() {
  for (Entry& entry : m_entries) {
    if (entry.pending) entry.pending->Take();
  }
}

status_t LoopQueue::Post(Message&& message) {
  std::lock_guard lock(m_mutex);
  if (m_closed) return ERR_GONE;
  const bool notice = WakeHold::InNotices();
  m_entries.push_back(Entry{std::move(message), nullptr, 0, nullptr, notice});
  ++m_posted;
  Posted(notice);
  return OK;
}

status_t LoopQueue::PostPending(const std::shared_ptr<PendingMessage>& message) {
  std::lock_guard lock(m_mutex);
  if (m_closed) return ERR_GONE;
  const bool notice = WakeHold::InNotices();
  m_entries.push_back(Entry{Message(), nullptr, 0, message, notice});
  ++m_posted;
  Posted(notice);
  return OK;
}

status_t LoopQueue::PostTimer(int64_t serial) {
  std::lock_guard lock(m_mutex);
  if (m_closed) return ERR_GONE;
  m_entries.push_back(Entry{Message(), nullptr, serial});
  ++m_posted;
  Signal();
  return OK;
}

void LoopQueue::ArmTimer(int64_t serial, std::chrono::steady_clock::time_point due) {
  std::lock_guard lock(m_mutex);
  const bool earliest = m_timers.empty() || due < m_timers.begin()->first;
  m_timers.emplace(due, serial);
  // A waiting loop waits for the earliest time: a new earliest one shortens its wait.
  if (earliest) m_changed.notify_all();
}

void LoopQueue::DisarmTimer(int64_t serial) {
  std::lock_guard lock(m_mutex);
  for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
    if (it->second != serial) continue;
    // The loop is told at once when the time it waits for went, while the caller is busy anyway,
    // rather than waking later for nothing.
    if (it == m_timers.begin()) m_changed.notify_all();
    m_timers.erase(it);
    return;
  }
}

void LoopQueue::QueueDueTimers() {
  const auto now = std::chrono::steady_clock::now();
  while (!m_timers.empty() && m_timers.begin()->first <= now) {
    m_entries.push_back(Entry{Message(), nullptr, m_timers.begin()->second});
    ++m_posted;
    m_timers.erase(m_timers.begin());
  }
}

bool LoopQueue::TimerDue() const {
  return !m_timers.empty() && m_timers.begin()->first <= std::chrono::steady_clock::now();
}

void LoopQueue::Posted(bool notice) {
  WakeHold* hold = notice ? WakeHold::Current() : nullptr;
  if (hold != nullptr && m_noticesTaken) {
    // The loop took notices less than a span ago and shows them: more wait for the span's end.
    const bigtime_t due = *m_noticesTaken + hold->Span();
    if (hold->Now() < due) return hold->Hold(shared_from_this(), due);
  }
  if (PostBatch* batch = PostBatch::Current()) {
    batch->Hold(shared_from_this());
    return;
  }
  Signal();
  // Notices that waited in the thread's hold go along with this wake-up.
  if (WakeHold* own = WakeHold::Current()) own->Forget(this);
}

void LoopQueue::Signal() {
  ++m_signals;
  m_changed.notify_all();
}

void LoopQueue::Wake() {
  std::lock_guard lock(m_mutex);
  // A loop that took them meanwhile (woken by another post) would wake for nothing.
  if (!m_entries.empty()) Signal();
}

bool LoopQueue::PostSync(const std::shared_ptr<SyncRound>& round) {
  std::lock_guard lock(m_mutex);
  if (m_closed || m_state != State::kRunning) return false;
  Message request(M_SYNC_REQUEST);
  m_entries.push_back(Entry{std::move(request), round});
  Signal();
  return true;
}

bool LoopQueue::Begin() {
  std::lock_guard lock(m_mutex);
  if (m_closed || m_state != State::kNew) return false;
  m_state = State::kRunning;
  return true;
}

void LoopQueue::SetLoopThread(std::thread::id id) {
  std::lock_guard lock(m_mutex);
  m_loopThread = id;
}

bool LoopQueue::IsLoopThread() const {
  std::lock_guard lock(m_mutex);
  return m_state == State::kRunning && m_loopThread == std::this_thread::get_id();
}

bool LoopQueue::IsRunning() const {
  std::lock_guard lock(m_mutex);
  return m_state == State::kRunning && !m_closed;
}

bool LoopQueue::Pop(Entry* entry, bool wait) {
  std::unique_lock lock(m_mutex);
  for (;;) {
    QueueDueTimers();
    if (m_closed || !m_entries.empty()) break;
    if (m_tookNotices) {
      // The loop has handled the notices it took (a row that shows them is updated by now).
      m_noticesTaken = timer_clock()->Now();
      m_tookNotices = false;
    }
    if (!wait) break;
    if (m_timers.empty()) {
      m_changed.wait(lock);
    } else {
      m_changed.wait_until(lock, m_timers.begin()->first);
    }
  }
  if (m_closed || m_entries.empty()) return false;
  *entry = std::move(m_entries.front());
  m_entries.pop_front();
  m_tookNotices = m_tookNotices || entry->notice;
  // From here on the sender's changes go into a new message, behind everything queued now.
  if (entry->pending) entry->message = std::exchange(entry->pending, nullptr)->Take();
  return true;
}

void LoopQueue::Close() {
  std::lock_guard lock(m_mutex);
  m_closed = true;
  m_changed.notify_all();
}

bool LoopQueue::IsClosed() const {
  std::lock_guard lock(m_mutex);
  return m_closed;
}

void LoopQueue::MarkDestroyed() {
  std::lock_guard lock(m_mutex);
  m_destroyed = true;
  m_closed = true;
  m_changed.notify_all();
}

bool LoopQueue::IsDestroyed() const {
  std::lock_guard lock(m_mutex);
  return m_destroyed;
}

void LoopQueue::HoldSync(std::shared_ptr<SyncRound> round) {
  std::lock_guard lock(m_mutex);
  m_held.push_back(std::move(round));
}

void LoopQueue::AddPendingWork(int delta) {
  std::lock_guard lock(m_mutex);
  m_pendingWork += delta;
}

bool LoopQueue::HasQueuedMessages() const {
  std::lock_guard lock(m_mutex);
  return TimerDue() ||
         std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.sync; });
}

void LoopQueue::AnswerSyncs() {
  std::vector<std::shared_ptr<SyncRound>> held;
  bool busy = false;
  uint64_t posted = 0;
  {
    std::lock_guard lock(m_mutex);
    // Work put off is work still to come: the requests wait for the idle after it.
    if (m_pendingWork > 0) return;
    held.swap(m_held);
    // Idle itself may have posted to this looper, or a timer come due: then the looper is not
    // done yet.
    busy = TimerDue();
    for (const Entry& entry : m_entries) busy = busy || !entry.sync;
    posted = m_posted;
  }
  for (const auto& round : held) round->Answer(this, busy, posted);
}

void LoopQueue::Finish() {
  std::deque<Entry> dropped;
  std::vector<std::shared_ptr<SyncRound>> held;
  uint64_t posted = 0;
  {
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_state = State::kEnded;
    m_timers.clear();
    dropped.swap(m_entries);
    held.swap(m_held);
    posted = m_posted;
    m_changed.notify_all();
  }
  for (Entry& entry : dropped) {
    if (entry.sync) held.push_back(std::move(entry.sync));
    if (entry.pending) entry.pending->Take();
  }
  // An ended looper has nothing left to do; the round just goes on without it.
  for (const auto& round : held) round->Answer(this, false, posted);
}

void LoopQueue::WaitEnded() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return m_state != State::kRunning; });
}

uint64_t LoopQueue::PostCount() const {
  std::lock_guard lock(m_mutex);
  return m_posted;
}

uint64_t LoopQueue::Signals() const {
  std::lock_guard lock(m_mutex);
  return m_signals;
}

}  // namespace os
