// PortRecorder: a PortSink that stores messages under a mutex and wakes waiters on arrival.
#include "backends/headless/port_recorder.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "core/ports.h"

namespace os::headless {

class PortRecorder::Sink : public PortSink {
 public:
  void Deliver(Message&& message) override {
    {
      std::lock_guard lock(m_mutex);
      m_messages.push_back(std::move(message));
    }
    m_arrived.notify_all();
  }

  bool WaitFor(size_t count, int timeout_ms) {
    std::unique_lock lock(m_mutex);
    return m_arrived.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                              [&] { return m_messages.size() >= count; });
  }

  std::vector<Message> Messages() {
    std::lock_guard lock(m_mutex);
    return m_messages;
  }

  void Clear() {
    std::lock_guard lock(m_mutex);
    m_messages.clear();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_arrived;
  std::vector<Message> m_messages;
};

PortRecorder::PortRecorder() : m_sink(std::make_shared<Sink>()), m_port(ports::Create(m_sink)) {}

PortRecorder::PortRecorder(int port) : m_sink(std::make_shared<Sink>()), m_port(port) {
  if (ports::CreateAt(port, m_sink) != OK) {
    throw errno_exception("cannot open port " + std::to_string(port) + ": not free", EEXIST);
  }
}

PortRecorder::~PortRecorder() { ports::Delete(m_port); }

bool PortRecorder::WaitFor(size_t count, int timeout_ms) const {
  return m_sink->WaitFor(count, timeout_ms);
}

std::vector<Message> PortRecorder::Messages() const { return m_sink->Messages(); }

std::vector<int> PortRecorder::Codes() const {
  std::vector<int> codes;
  for (const Message& m : m_sink->Messages()) codes.push_back(m.GetCode());
  return codes;
}

void PortRecorder::Clear() { m_sink->Clear(); }

}  // namespace os::headless
