// PostBatch: loopers woken once a batch of posts rather than once a message.
#include "core/post_batch.h"

#include <algorithm>

#include "core/loop_queue.h"
#include "core/wake_hold.h"

namespace os {
namespace {

thread_local PostBatch* t_batch = nullptr;

}  // namespace

PostBatch::PostBatch() : m_outermost(t_batch == nullptr) {
  if (m_outermost) t_batch = this;
}

PostBatch::~PostBatch() {
  if (!m_outermost) return;
  t_batch = nullptr;
  for (const auto& [key, step] : m_atEnd) step();
  WakeHold* hold = WakeHold::Current();
  for (const std::shared_ptr<LoopQueue>& queue : m_queues) {
    queue->Wake();
    // Notices that waited in the thread's hold go along with this wake-up.
    if (hold != nullptr) hold->Forget(queue.get());
  }
}

PostBatch* PostBatch::Current() {
  return t_batch;
}

void PostBatch::Hold(std::shared_ptr<LoopQueue> queue) {
  // A batch reaches a few loopers (the dock window, a menu): a walk beats a set.
  if (std::find(m_queues.begin(), m_queues.end(), queue) == m_queues.end()) {
    m_queues.push_back(std::move(queue));
  }
}

void PostBatch::AtEnd(const void* key, std::function<void()> step) {
  PostBatch* batch = t_batch;
  if (batch == nullptr) return step();
  // A batch ends few kinds of step (a connection's flush): a walk beats a set.
  const auto given = std::find_if(batch->m_atEnd.begin(), batch->m_atEnd.end(),
                                  [key](const auto& entry) { return entry.first == key; });
  if (given == batch->m_atEnd.end()) batch->m_atEnd.emplace_back(key, std::move(step));
}

}  // namespace os
