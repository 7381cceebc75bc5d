// The thread that answers sync requests after the loopers have drained.
#include "backends/common/sync_responder.h"

#include "core/looper.h"

namespace os::backends {

// More sync requests than this waiting at once come from a runaway client; the surplus is dropped.
constexpr size_t MAX_PENDING = 256;

SyncResponder::SyncResponder(Answer answer) : m_answer(std::move(answer)) {}

SyncResponder::~SyncResponder() {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_stopping = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void SyncResponder::Request(uint32_t cookie, uint32_t replyTo) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_stopping || m_pending.size() >= MAX_PENDING) return;
    m_pending.push_back({cookie, replyTo});
    // Started with the first request: a program that nobody asks to sync, as in a desktop
    // session, has no thread for it, nor pays for one at its start.
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
  }
  m_wake.notify_one();
}

void SyncResponder::Run() {
  std::unique_lock<std::mutex> hold(m_lock);
  for (;;) {
    m_wake.wait(hold, [this] { return m_stopping || !m_pending.empty(); });
    if (m_stopping) return;
    const Pending request = m_pending.front();
    m_pending.pop_front();
    hold.unlock();
    const bool drained = Looper::SyncAll();
    m_answer(request.cookie, request.replyTo, drained);
    hold.lock();
  }
}

}  // namespace os::backends
