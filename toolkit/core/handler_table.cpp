// The process-wide table from handler tokens to live handlers.
#include "core/handler_table.h"

#include "core/handler.h"
#include "core/looper.h"

namespace os {

// Maps integer tokens to live handlers, with one mutex around each lookup and change. Tokens come
// from a counter that starts at 1 and does not step back on removal, so a removed handler's number
// is not given to the next one.
HandlerTable& HandlerTable::Get() {
  static HandlerTable* table = new HandlerTable();
  return *table;
}

int HandlerTable::Add(Handler* handler) {
  std::lock_guard lock(m_mutex);
  int token = m_next++;
  m_handlers.emplace(token, handler);
  return token;
}

void HandlerTable::Remove(int token) {
  std::lock_guard lock(m_mutex);
  m_handlers.erase(token);
}

// The lock ends with the return, so it does not keep the handler alive for the caller.
Handler* HandlerTable::Find(int token) {
  std::lock_guard lock(m_mutex);
  auto it = m_handlers.find(token);
  return it == m_handlers.end() ? nullptr : it->second;
}

Handler* HandlerTable::FindIn(int token, const Looper* looper) {
  std::lock_guard lock(m_mutex);
  auto it = m_handlers.find(token);
  if (it == m_handlers.end() || it->second->GetLooper() != looper) return nullptr;
  return it->second;
}

int HandlerTable::LooperPort(int token) {
  std::lock_guard lock(m_mutex);
  auto it = m_handlers.find(token);
  if (it == m_handlers.end()) return -1;
  // ~Handler clears the looper under this same lock, so the pointer cannot be detached between
  // this read and GetPort.
  Looper* looper = it->second->GetLooper();
  return looper == nullptr ? -1 : looper->GetPort();
}

}  // namespace os
