// os::headless::MessageLog: a thread-safe list of received messages that tests can wait on.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "core/message.h"

namespace os::headless {

class MessageLog {
 public:
  void Add(Message message);
  // Waits until at least `count` messages are in the log; false when `timeout_ms` passed first.
  bool WaitFor(size_t count, int timeout_ms) const;
  // Copies, in the order of arrival.
  std::vector<Message> Messages() const;
  std::vector<int> Codes() const;
  void Clear();

 private:
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_arrived;
  std::vector<Message> m_messages;
};

}  // namespace os::headless
