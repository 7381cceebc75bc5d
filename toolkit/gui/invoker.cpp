// os::Invoker: the message, its target and the send.
#include "gui/invoker.h"

#include "core/looper.h"

namespace os {

Invoker::Invoker(Message* message, const Handler* target, const Looper* looper)
    : m_message(message) {
  // Inside the constructor this runs Invoker's own SetTarget, even when a derived class overrides
  // it.
  SetTarget(target, looper);
}

Invoker::~Invoker() = default;

void Invoker::SetMessage(Message* message) {
  m_message.reset(message);
}

status_t Invoker::SetTarget(const Handler* target, const Looper* looper) {
  if (target == nullptr && looper == nullptr) {
    // Invoke compares with a default Messenger to learn that there is no target.
    m_target = Messenger();
  } else {
    m_target = Messenger(target, looper);
  }
  return OK;
}

status_t Invoker::SetTarget(const Messenger& messenger) {
  m_target = messenger;
  return OK;
}

status_t Invoker::Invoke(const Message* message) {
  const Message* toSend = message != nullptr ? message : m_message.get();
  if (toSend == nullptr) return ERR_INVALID;
  // A target that is set gets the message or the send fails; a failure does not fall back to
  // DefaultLooper.
  if (!(m_target == Messenger())) return m_target.SendMessage(toSend);
  Looper* looper = DefaultLooper();
  if (looper == nullptr) return ERR_NOT_FOUND;
  return looper->PostMessage(toSend);
}

}  // namespace os
