// SyncResponder: answers a display backend's sync requests on a thread of its own, started with
// the first request, once every looper's queue has drained, so that the backend's reader never
// waits for the loopers. A request's cookie and return address are the backend's, opaque here.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace os::backends {

class SyncResponder {
 public:
  // `answer(cookie, replyTo, drained)` runs on the responder's thread after os::Looper::SyncAll;
  // `drained` is false when the loopers did not drain within the sync's time limit.
  using Answer = std::function<void(uint32_t cookie, uint32_t replyTo, bool drained)>;

  explicit SyncResponder(Answer answer);
  // Answers nothing that is still queued; waits for an answer in progress.
  ~SyncResponder();
  SyncResponder(const SyncResponder&) = delete;
  SyncResponder& operator=(const SyncResponder&) = delete;

  // Queues a request; never blocks for long.
  void Request(uint32_t cookie, uint32_t replyTo);

 private:
  struct Pending {
    uint32_t cookie;
    uint32_t replyTo;
  };
  void Run();

  Answer m_answer;
  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<Pending> m_pending;
  bool m_stopping = false;
  std::thread m_thread;
};

}  // namespace os::backends
