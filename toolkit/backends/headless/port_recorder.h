// os::headless::PortRecorder: a port that keeps every message delivered to it, for tests that
// check what was sent to a window or application outside the toolkit's loopers.
#pragma once

#include <memory>
#include <vector>

#include "backends/headless/message_log.h"

namespace os::headless {

class PortRecorder {
 public:
  // Opens a port with a fresh number.
  PortRecorder();
  // Opens the port `port`; throws errno_exception when the number is not positive or already open.
  explicit PortRecorder(int port);
  // Closes the port; later sends to it fail.
  ~PortRecorder();
  PortRecorder(const PortRecorder&) = delete;
  PortRecorder& operator=(const PortRecorder&) = delete;

  int Port() const { return m_port; }

  // Waits until at least `count` messages have arrived; false when `timeout_ms` passed first.
  bool WaitFor(size_t count, int timeout_ms = 5000) const {
    return m_log->WaitFor(count, timeout_ms);
  }
  // Copies of the messages in the order of arrival (code and fields as sent).
  std::vector<Message> Messages() const { return m_log->Messages(); }
  std::vector<int> Codes() const { return m_log->Codes(); }
  void Clear() { m_log->Clear(); }

 private:
  // Shared with the port's sink, which a sender may still hold while the recorder goes.
  std::shared_ptr<MessageLog> m_log;
  int m_port;
};

}  // namespace os::headless
