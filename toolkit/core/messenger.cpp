// Messenger: an address resolved to a port each time a message is sent.
#include "core/messenger.h"

#include "core/handler.h"
#include "core/handler_table.h"
#include "core/looper.h"
#include "core/ports.h"

namespace os {

Messenger::Messenger(const Handler* handler, const Looper* looper) {
  if (handler == nullptr) handler = looper;
  if (handler == nullptr) return;
  // A handler named together with a looper it does not belong to is no address at all.
  if (looper != nullptr && handler->GetLooper() != looper) return;
  m_token = handler->GetToken();
  if (const Looper* current = handler->GetLooper()) m_port = current->GetPort();
}

bool Messenger::IsValid() const {
  if (m_token != -1) return HandlerTable::Get().LooperPort(m_token) != -1;
  return ports::Exists(m_port);
}

status_t Messenger::SendMessage(int code, Message* reply) const {
  Message message(code);
  return SendMessage(&message, reply);
}

status_t Messenger::SendMessage(const Message* message, Message* reply) const {
  if (reply != nullptr || message == nullptr) return ERR_INVALID;
  int port = m_port;
  if (m_token != -1) {
    // Resolved now, not when the messenger was made: the handler may have moved or gone.
    port = HandlerTable::Get().LooperPort(m_token);
    if (port == -1) return ERR_NOT_FOUND;
  }
  Message copy(*message);
  copy.SetTargetToken(m_token);
  return ports::Send(port, std::move(copy));
}

status_t Messenger::SendPending(const std::shared_ptr<PendingMessage>& message) const {
  if (message == nullptr) return ERR_INVALID;
  int port = m_port;
  if (m_token != -1) {
    port = HandlerTable::Get().LooperPort(m_token);
    if (port == -1) return ERR_NOT_FOUND;
  }
  message->SetTargetToken(m_token);
  return ports::SendPending(port, message);
}

}  // namespace os
