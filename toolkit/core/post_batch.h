// PostBatch: the messages that one thread posts to loopers while it holds a batch wake each looper
// once, when the batch ends, instead of once a message.
//
// A backend's reader thread turns one read from its display server into many messages (a burst of
// title changes, a new window's properties). Waking the receiving looper for each costs a futex
// call and a context switch a message, and lets the looper go back to sleep between them; in a
// batch the messages are queued as they come, in order, and the looper wakes once for all of them.
// A reader holds a batch over what it handles of one read, never while it waits for the next:
// messages stay unseen until the batch ends.
//
// Per thread: batches on one thread nest (the outermost one wakes), and other threads' posts are
// not held back. Sync requests are never held back. Notices that the thread's WakeHold holds for a
// looper (core/wake_hold.h) go along with the batch's wake-up of that looper.
//
// A sink that buffers what it is handed (a display connection's requests, which each send would
// otherwise flush) may leave its flush to the batch's end (AtEnd): a burst of window requests then
// costs one write to the server, not one a request.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace os {

class LoopQueue;

class PostBatch {
 public:
  PostBatch();
  // Wakes every looper the batch posted to, unless an outer batch of the thread goes on.
  ~PostBatch();
  PostBatch(const PostBatch&) = delete;
  PostBatch& operator=(const PostBatch&) = delete;

  // For LoopQueue: the calling thread's outermost open batch, or null.
  static PostBatch* Current();
  // A message went into `queue`: it is woken when the batch ends.
  void Hold(std::shared_ptr<LoopQueue> queue);
  // Runs `step` when the calling thread's batch ends, before the loopers are woken, once for all
  // the steps given under the same `key` meanwhile (the first one given runs); without a batch,
  // at once.
  static void AtEnd(const void* key, std::function<void()> step);

 private:
  bool m_outermost;
  std::vector<std::shared_ptr<LoopQueue>> m_queues;
  std::vector<std::pair<const void*, std::function<void()>>> m_atEnd;
};

}  // namespace os
