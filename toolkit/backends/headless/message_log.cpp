// MessageLog: messages kept under a mutex, waiters woken by a condition variable on each arrival.
#include "backends/headless/message_log.h"

#include <chrono>

namespace os::headless {

// Messages are appended under the mutex, and waiters are woken after it is released so that they
// need not block on it again; readers take the same lock and get copies, which later arrivals or
// Clear cannot change.
void MessageLog::Add(Message message) {
  {
    std::lock_guard lock(m_mutex);
    m_messages.push_back(std::move(message));
  }
  m_arrived.notify_all();
}

bool MessageLog::WaitFor(size_t count, int timeout_ms) const {
  std::unique_lock lock(m_mutex);
  // The condition is tested before the first sleep too, so a count already reached returns at
  // once. Only messages still held count: Clear sets a waiter back.
  return m_arrived.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                            [&] { return m_messages.size() >= count; });
}

std::vector<Message> MessageLog::Messages() const {
  std::lock_guard lock(m_mutex);
  return m_messages;
}

std::vector<int> MessageLog::Codes() const {
  std::lock_guard lock(m_mutex);
  std::vector<int> codes;
  for (const Message& m : m_messages) codes.push_back(m.GetCode());
  return codes;
}

void MessageLog::Clear() {
  std::lock_guard lock(m_mutex);
  m_messages.clear();
}

}  // namespace os::headless
