// os::Messenger: an address (a port, or a handler on its looper) that messages are sent to.
//
// The address is resolved when a message is sent, so sending to a looper or handler that is gone
// fails with an error code and harms nothing.
#pragma once

#include <memory>

#include "core/message.h"
#include "core/pending_message.h"
#include "core/status.h"

namespace os {

class Handler;
class Looper;

class Messenger {
 public:
  Messenger() = default;
  // The looper or foreign receiver behind a port number.
  explicit Messenger(int port) : m_port(port) {}
  // A handler, reached through the looper it belongs to when the message is sent. With a looper
  // and no handler, the looper itself. A handler together with a looper it does not belong to
  // gives an invalid messenger. GetPort() tells the port of the handler's looper when the
  // messenger was made; sending always resolves the handler afresh.
  explicit Messenger(const Handler* handler, const Looper* looper = nullptr);

  // True while the port is open, or the handler exists and belongs to a looper.
  bool IsValid() const;
  int GetPort() const { return m_port; }
  int GetHandlerToken() const { return m_token; }

  // Sends a message with only a code, or a copy of a message. Replies are not supported: the
  // reply argument must be null, otherwise ERR_INVALID and nothing is sent. ERR_NOT_FOUND when
  // the port or handler no longer exists (or the handler belongs to no looper). A null message
  // gives ERR_INVALID.
  status_t SendMessage(int code, Message* reply = nullptr) const;
  status_t SendMessage(const Message* message, Message* reply = nullptr) const;
  // Sends a message whose content is taken only when it is delivered (core/pending_message.h);
  // one that waits in a queue already is not sent again. Its routing is set here.
  status_t SendPending(const std::shared_ptr<PendingMessage>& message) const;

  bool operator==(const Messenger& o) const { return m_port == o.m_port && m_token == o.m_token; }

 private:
  int m_port = -1;
  int m_token = -1;
};

}  // namespace os
