// A port per listed client window, delivering into window requests.
#include "backends/x11/registry/client_port.h"

#include "backends/x11/registry/client_requests.h"
#include "core/ports.h"

namespace os::x11 {
namespace {

class RequestSink : public PortSink {
 public:
  RequestSink(std::shared_ptr<ClientRequests> requests, xcb_window_t window)
      : m_requests(std::move(requests)), m_window(window) {}
  // Requests carry their code only; fields are not looked at.
  void Deliver(Message&& message) override { m_requests->Send(m_window, message.GetCode()); }

 private:
  const std::shared_ptr<ClientRequests> m_requests;
  const xcb_window_t m_window;
};

}  // namespace

ClientPort::ClientPort(std::shared_ptr<ClientRequests> requests, xcb_window_t window)
    : m_port(ports::Create(std::make_shared<RequestSink>(std::move(requests), window))) {}

ClientPort::~ClientPort() {
  ports::Delete(m_port);
}

}  // namespace os::x11
