// Handler: registration of its token and its default message handling.
#include "core/handler.h"

#include <mutex>

#include "core/handler_table.h"
#include "core/looper.h"

namespace os {

// Ties a handler's life to its token: construction registers it, and destruction detaches it from
// its looper under the table's lock before removing the token.
Handler::Handler(const String& name) : m_name(name), m_token(HandlerTable::Get().Add(this)) {}

Handler::~Handler() {
  HandlerTable& table = HandlerTable::Get();
  {
    std::lock_guard lock(table.Mutex());
    Looper* looper = m_looper.exchange(nullptr);
    if (looper != nullptr && looper != this) looper->m_handlers.erase(this);
  }
  // Remove takes the same non-recursive mutex, so the scope above must end first.
  table.Remove(m_token);
}

void Handler::HandleMessage(Message*) {}

void Handler::TimerTick(int) {}

Handler* Handler::FromToken(int token) {
  return HandlerTable::Get().Find(token);
}

}  // namespace os
