// The process-wide table from handler tokens to live handlers.
//
// Its lock also guards which looper each handler belongs to, and every looper's handler list, so
// that resolving a token to a looper never meets a handler or looper halfway through deletion.
#pragma once

#include <mutex>
#include <unordered_map>

namespace os {

class Handler;
class Looper;

class HandlerTable {
 public:
  // The one table; never destroyed, so threads still running at exit can use it.
  static HandlerTable& Get();

  // Registers a handler and returns its token: a positive number never handed out before.
  int Add(Handler* handler);
  void Remove(int token);
  Handler* Find(int token);
  // The handler of `token` if it still exists and belongs to `looper`, else null.
  Handler* FindIn(int token, const Looper* looper);
  // The port of the looper that `token`'s handler belongs to; -1 when there is none.
  int LooperPort(int token);

  std::mutex& Mutex() { return m_mutex; }

 private:
  HandlerTable() = default;

  std::mutex m_mutex;
  std::unordered_map<int, Handler*> m_handlers;
  int m_next = 1;
};

}  // namespace os
