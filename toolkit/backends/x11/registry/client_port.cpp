// A port per listed client window, delivering into window requests.
#include "backends/x11/registry/client_port.h"

#include <mutex>

#include "backends/registry/icon_targets.h"
#include "backends/x11/registry/client_requests.h"
#include "core/ports.h"
#include "core/post_batch.h"
#include "platform/window_requests.h"

namespace os::x11 {

class RequestSink : public PortSink {
 public:
  RequestSink(std::shared_ptr<ClientRequests> requests, xcb_window_t window)
      : m_requests(std::move(requests)), m_window(window) {}

  // Requests carry their code only, but for the icon geometry's fields.
  void Deliver(Message&& message) override {
    if (message.GetCode() != WINDOW_REQUEST_ICON_GEOMETRY) {
      return m_requests->Send(m_window, message.GetCode());
    }
    // Under the lock, so that two senders' rectangles reach the window in the order they count.
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_closed || !m_targets.Take(message)) return;
    const std::optional<registry::IconTargets::Target> target = m_targets.Current();
    m_requests->SetIconGeometry(m_window,
                                target ? std::optional<Rect>(target->rect) : std::nullopt);
    // Rectangles come for many windows at a time: the connection is flushed once for all.
    PostBatch::AtEnd(m_requests.get(), [requests = m_requests] { requests->Flush(); });
  }

  // The port has closed: the window loses the rectangle it was given, and a send still under way
  // gives it none again.
  void Close() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_closed = true;
    if (!m_targets.Current()) return;
    m_requests->SetIconGeometry(m_window, std::nullopt);
    PostBatch::AtEnd(m_requests.get(), [requests = m_requests] { requests->Flush(); });
  }

 private:
  const std::shared_ptr<ClientRequests> m_requests;
  const xcb_window_t m_window;
  std::mutex m_lock;
  registry::IconTargets m_targets;
  bool m_closed = false;
};

ClientPort::ClientPort(std::shared_ptr<ClientRequests> requests, xcb_window_t window)
    : m_sink(std::make_shared<RequestSink>(std::move(requests), window)),
      m_port(ports::Create(m_sink)) {}

ClientPort::~ClientPort() {
  ports::Delete(m_port);
  m_sink->Close();
}

}  // namespace os::x11
