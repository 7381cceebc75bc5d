// os::Looper: a handler with its own message queue and loop, run on a thread of its own.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/handler.h"
#include "core/message.h"

namespace os {

class Looper : public Handler {
 public:
  explicit Looper(const String& name);
  ~Looper() override;

  // Queue a message for this looper (target: the looper itself) or for one of its handlers. The
  // message is copied; the caller keeps its own. ERR_GONE once the loop has ended.
  status_t PostMessage(int code);
  status_t PostMessage(const Message* message);
  status_t PostMessage(int code, Handler* target);
  status_t PostMessage(const Message* message, Handler* target);

  // Asked when an M_QUIT reaches the looper itself; true ends the loop. The default agrees.
  virtual bool OkToQuit();

  // Handlers attached to this looper receive the messages addressed to them on its loop.
  void AddHandler(Handler* handler);
  void RemoveHandler(Handler* handler);

  int GetPort() const { return m_port; }
  // True on the looper's own loop thread.
  bool IsLoopThread() const;
  bool IsRunning() const;

  // Starts the loop on a thread of its own (no-op when it already runs).
  void StartThread();
  // Ends the loop without asking OkToQuit and waits for it (not from the loop's own thread).
  void Terminate();
  // Waits until the loop has ended (it ends on M_QUIT or Terminate). Not from its own thread.
  void WaitForExit();

  // Waits until every looper of the process has worked off what was queued before the call,
  // including what those messages queue in turn, and has run its Idle hook (a window paints
  // and presents there). Returns false when that took longer than `timeout_ms`.
  static bool SyncAll(int timeout_ms = 10000);

 protected:
  // Runs the loop on the calling thread until it ends.
  void RunLoop();
  // Delivers one message to its handler (the looper or an attached handler). Overridden by loopers
  // that consume toolkit codes of their own before the message reaches HandleMessage.
  virtual void DispatchMessage(Message* message, Handler* target);
  // Called on the loop thread whenever the queue has drained.
  virtual void Idle() {}
  // Called on the loop thread once the loop has ended, before WaitForExit returns.
  virtual void LoopEnded() {}

 private:
  class Queue;
  void EndLoop();
  bool Sync(int timeout_ms);

  std::shared_ptr<Queue> m_queue;
  int m_port;
  std::thread m_thread;
  std::thread::id m_loopThread;
  std::vector<Handler*> m_handlers;
};

}  // namespace os
