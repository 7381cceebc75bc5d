// os::Handler: an object that receives messages on the loop of the looper it belongs to.
#pragma once

#include <atomic>

#include "core/os_string.h"

namespace os {

class Looper;
class Message;

class Handler {
 public:
  explicit Handler(const String& name);
  virtual ~Handler();
  Handler(const Handler&) = delete;
  Handler& operator=(const Handler&) = delete;

  // Called on the owning looper's thread for each message addressed to this handler. The base
  // implementation drops the message: it is the end of the line for codes nobody handles.
  virtual void HandleMessage(Message* message);
  // Called on the owning looper's thread when a timer that Looper::AddTimer started for this
  // handler comes due; `id` is the timer's. The base implementation does nothing.
  virtual void TimerTick(int id);

  const String& GetName() const { return m_name; }
  void SetName(const String& name) { m_name = name; }

  // The looper whose loop delivers this handler's messages; null while it belongs to none. A
  // looper belongs to itself.
  Looper* GetLooper() const { return m_looper.load(); }

  // The handler's address for messengers: a number that never designates another handler, so a
  // message for a handler that has been deleted is dropped instead of dereferenced.
  int GetToken() const { return m_token; }

  // Resolves a token to its live handler, or null. The pointer is safe to use only on the
  // thread that may delete the handler (normally its looper's loop).
  static Handler* FromToken(int token);

 private:
  friend class Looper;

  String m_name;
  // Written under the handler table's lock (see handler_table.h); atomic so that GetLooper may be
  // read from any thread.
  std::atomic<Looper*> m_looper = nullptr;
  int m_token;
};

}  // namespace os
