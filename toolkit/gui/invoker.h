// os::Invoker: an object that sends a message of its own to a target when it is triggered.
#pragma once

#include <memory>

#include "core/message.h"
#include "core/messenger.h"
#include "core/status.h"

namespace os {

class Handler;
class Looper;

class Invoker {
 public:
  // Takes ownership of `message` (may be null). `target` and `looper` as for SetTarget.
  explicit Invoker(Message* message = nullptr, const Handler* target = nullptr,
                   const Looper* looper = nullptr);
  virtual ~Invoker();
  Invoker(const Invoker&) = delete;
  Invoker& operator=(const Invoker&) = delete;

  // Replaces the message, deleting the previous one; takes ownership of `message`.
  virtual void SetMessage(Message* message);
  // The invoker's own message, still owned by the invoker; null when it has none.
  Message* GetMessage() const { return m_message.get(); }

  // Where Invoke sends: a handler (reached through its looper when the message is sent), or a
  // looper itself when `target` is null and `looper` is not. Both null: no target.
  virtual status_t SetTarget(const Handler* target, const Looper* looper = nullptr);
  virtual status_t SetTarget(const Messenger& messenger);
  // The target as a messenger; a default Messenger when there is none.
  Messenger GetMessenger() const { return m_target; }

  // Sends a copy of `message`, or of the invoker's own message when null, to the target; with no
  // target, to DefaultLooper(). ERR_INVALID without a message, ERR_NOT_FOUND when there is nowhere
  // to send, otherwise the result of the send.
  virtual status_t Invoke(const Message* message = nullptr);

 protected:
  // Where messages go when no target is set; controls answer the window that holds them.
  virtual Looper* DefaultLooper() const { return nullptr; }

 private:
  std::unique_ptr<Message> m_message;
  Messenger m_target;
};

}  // namespace os
