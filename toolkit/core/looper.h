// os::Looper: a handler with its own message queue and loop, run on a thread of its own.
//
// Every message posted to a looper is delivered on its loop, in post order, to its target: the
// looper itself (target token -1 or the looper's own token) or an attached handler (dropped when
// that handler has been deleted or moved to another looper meanwhile). An M_QUIT for the looper
// itself asks OkToQuit and ends the loop when it agrees. Once the loop has ended the looper's port
// is closed and posting gives ERR_GONE.
//
// The destructor closes the port and ends the loop; from another thread it also waits for the
// loop thread. A subclass whose loop may still run when it is deleted calls Terminate() first
// in its own destructor, since the loop calls the subclass's overrides.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "core/handler.h"
#include "core/message.h"
#include "core/timer_clock.h"

namespace os {

class LoopQueue;
class LooperTimers;

class Looper : public Handler {
 public:
  explicit Looper(const String& name);
  ~Looper() override;

  // Queue a message for this looper (target: the looper itself) or for one of its handlers. The
  // message is copied; the caller keeps its own. ERR_GONE once the loop has ended, ERR_INVALID
  // for a target that does not belong to this looper (a null target means the looper itself).
  status_t PostMessage(int code);
  status_t PostMessage(const Message* message);
  status_t PostMessage(int code, Handler* target);
  status_t PostMessage(const Message* message, Handler* target);

  // Asked when an M_QUIT reaches the looper itself; true ends the loop. The default agrees.
  virtual bool OkToQuit();

  // Handlers attached to this looper receive the messages addressed to them on its loop. Adding a
  // handler that belongs to another looper moves it; a looper itself cannot be added.
  void AddHandler(Handler* handler);
  void RemoveHandler(Handler* handler);

  // One-shot timers on the toolkit's clock (core/timer_clock.h): after `delay` microseconds the
  // target (this looper, or a handler attached to it; null means the looper) gets TimerTick(id)
  // on this loop, once. Starting a timer again with the same target and id replaces the pending
  // one. A timer costs nothing while it waits, and none runs unless started. ERR_INVALID for a
  // target that belongs to another looper. Thread-safe.
  // With `work`, the timer stands for work that is put off, not waited for (a rebuild paced to
  // the screen's frames): until it has run, SyncAll does not count the looper as settled.
  status_t AddTimer(Handler* target, int id, bigtime_t delay, bool work = false);
  // Stops a pending timer; false when the target had no timer of that id pending.
  bool RemoveTimer(Handler* target, int id);

  // True while messages wait in the queue behind the one being handled, so that work that can
  // wait for them (a rebuild that they may change again) knows to.
  bool HasQueuedMessages() const;

  int GetPort() const { return m_port; }
  // True on the looper's own loop thread.
  bool IsLoopThread() const;
  bool IsRunning() const;

  // Starts the loop on a thread of its own (no-op when it already runs or has ended).
  void StartThread();
  // Ends the loop without asking OkToQuit and waits for it (not from the loop's own thread).
  void Terminate();
  // Waits until the loop has ended (it ends on M_QUIT or Terminate). Not from its own thread.
  void WaitForExit();

  // Waits until every looper of the process has worked off what was queued before the call,
  // including what those messages queue in turn, and has run its Idle hook (a window paints
  // and presents there). Returns false when that took longer than `timeout_ms`. Called on a
  // loop thread, it leaves out that thread's own looper, which cannot answer while it waits.
  static bool SyncAll(int timeout_ms = 10000);

 protected:
  // Runs the loop on the calling thread until it ends.
  void RunLoop();
  // Delivers one message to its handler (the looper or an attached handler). Overridden by loopers
  // that consume toolkit codes of their own before the message reaches HandleMessage. The base
  // drops toolkit codes (>= M_TOOLKIT_FIRST) and hands everything else to HandleMessage.
  virtual void DispatchMessage(Message* message, Handler* target);
  // Called on the loop thread whenever the queue has drained.
  virtual void Idle() {}
  // Called on the loop thread once the loop has ended, before WaitForExit returns.
  virtual void LoopEnded() {}
  // Ends the loops of every other looper that runs one and waits for them (Application::Run).
  static void TerminateOthers(const Looper* keep);

 private:
  friend class Handler;

  void Loop();
  void Deliver(Message* message);
  // The tick of a timer (its serial number): the target's TimerTick if the timer is still pending.
  void FireTimer(int64_t serial);
  // The token under which a timer target is kept: -1 for the looper itself.
  int TimerToken(const Handler* target) const;

  // Shared with the port's sink and the looper registry, so that a message sent while the looper
  // is being destroyed meets a closed queue instead of freed memory.
  std::shared_ptr<LoopQueue> m_queue;
  int m_port;
  std::unique_ptr<LooperTimers> m_timers;
  std::thread m_thread;
  // Guarded by the handler table's lock (handler_table.h). A set: windows attach and detach
  // thousands of views, each in constant time.
  std::unordered_set<Handler*> m_handlers;
};

}  // namespace os
