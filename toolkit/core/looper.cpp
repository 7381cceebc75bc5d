// Looper: posting, the loop and its delivery of messages, and the process-wide sync.
#include "core/looper.h"

#include <algorithm>
#include <chrono>
#include <future>

#include "core/codes.h"
#include "core/handler_table.h"
#include "core/loop_queue.h"
#include "core/looper_registry.h"
#include "core/looper_timers.h"
#include "core/ports.h"
#include "core/sync_round.h"

namespace os {

// Posting copies a message into a queue shared with the port and the registry, and one thread
// takes entries from it, handing each to the looper or to an attached handler by token. When
// nothing is left, the loop runs Idle, answers the syncs it has held, and only then blocks. Begin
// has to succeed before Loop runs, and Finish comes last because it releases whoever waits for the
// end. Which handler belongs to which looper is guarded by the handler table's mutex, not by the
// queue's.
Looper::Looper(const String& name)
    : Handler(name),
      m_queue(std::make_shared<LoopQueue>()),
      m_port(ports::Create(std::make_shared<LoopQueueSink>(m_queue))),
      m_timers(std::make_unique<LooperTimers>(m_queue)) {
  {
    std::lock_guard lock(HandlerTable::Get().Mutex());
    m_looper = this;
  }
  looper_registry::Add(m_queue);
}

Looper::~Looper() {
  ports::Delete(m_port);
  // Set before the wait, since Loop reads this mark to decide whether it may still call LoopEnded
  // on the object.
  m_queue->MarkDestroyed();
  if (!m_queue->IsLoopThread()) m_queue->WaitEnded();
  if (m_thread.joinable()) {
    // Deleted from its own loop (a window that deletes itself): the loop notices and returns
    // without touching the object again.
    if (m_thread.get_id() == std::this_thread::get_id()) {
      // A thread cannot join itself, and destroying a std::thread that is still joinable would
      // terminate the process.
      m_thread.detach();
    } else {
      m_thread.join();
    }
  }
  {
    std::lock_guard lock(HandlerTable::Get().Mutex());
    // The handlers are not owned here and may outlive the looper, so their back pointers are
    // cleared.
    for (Handler* handler : m_handlers) handler->m_looper = nullptr;
    m_handlers.clear();
    m_looper = nullptr;
  }
  looper_registry::Remove(m_queue.get());
}

status_t Looper::PostMessage(int code) {
  return PostMessage(code, nullptr);
}

status_t Looper::PostMessage(const Message* message) {
  return PostMessage(message, nullptr);
}

status_t Looper::PostMessage(int code, Handler* target) {
  Message message(code);
  return PostMessage(&message, target);
}

status_t Looper::PostMessage(const Message* message, Handler* target) {
  if (message == nullptr) return ERR_INVALID;
  if (target != nullptr && target->GetLooper() != this) return ERR_INVALID;
  Message copy(*message);
  // The queue carries a token, not a pointer, so a handler deleted before delivery is simply not
  // found by Deliver.
  copy.SetTargetToken(target == nullptr ? -1 : target->GetToken());
  return m_queue->Post(std::move(copy));
}

int Looper::TimerToken(const Handler* target) const {
  // Null and the looper itself share -1, so a timer added with a null target can be removed by
  // passing the looper.
  return target == nullptr || target == this ? -1 : target->GetToken();
}

status_t Looper::AddTimer(Handler* target, int id, bigtime_t delay, bool work) {
  if (target != nullptr && target->GetLooper() != this) return ERR_INVALID;
  m_timers->Add(TimerToken(target), id, delay, work);
  return OK;
}

bool Looper::HasQueuedMessages() const {
  return m_queue->HasQueuedMessages();
}

bool Looper::RemoveTimer(Handler* target, int id) {
  return m_timers->Remove(TimerToken(target), id);
}

void Looper::FireTimer(int64_t serial) {
  // Taken off the list before the tick runs, so TimerTick can start the same id again as a new
  // timer.
  const std::optional<LooperTimers::Due> due = m_timers->Take(serial);
  if (!due) return;
  // A handler deleted or moved away since its timer started is no longer reached.
  Handler* target = due->token == -1 ? this : HandlerTable::Get().FindIn(due->token, this);
  if (target != nullptr) target->TimerTick(due->id);
}

bool Looper::OkToQuit() {
  return true;
}

void Looper::AddHandler(Handler* handler) {
  if (handler == nullptr || handler == this || dynamic_cast<Looper*>(handler) != nullptr) return;
  std::lock_guard lock(HandlerTable::Get().Mutex());
  Looper* previous = handler->m_looper;
  if (previous == this) return;
  // One mutex covers the sets of both loopers, so a move is never seen half done.
  if (previous != nullptr) previous->m_handlers.erase(handler);
  m_handlers.insert(handler);
  handler->m_looper = this;
}

void Looper::RemoveHandler(Handler* handler) {
  if (handler == nullptr || handler == this) return;
  std::lock_guard lock(HandlerTable::Get().Mutex());
  if (handler->m_looper != this) return;
  m_handlers.erase(handler);
  handler->m_looper = nullptr;
}

bool Looper::IsLoopThread() const {
  return m_queue->IsLoopThread();
}

bool Looper::IsRunning() const {
  return m_queue->IsRunning();
}

void Looper::StartThread() {
  // Begin lets one call through, so m_thread is never assigned over a running thread, and
  // WaitForExit works as soon as this returns.
  if (!m_queue->Begin()) return;
  // The loop waits until m_thread is assigned: its first message may delete the looper, whose
  // destructor then detaches m_thread.
  std::promise<void> assigned;
  m_thread = std::thread([this, ready = assigned.get_future()] {
    ready.wait();
    Loop();
  });
  assigned.set_value();
}

void Looper::Terminate() {
  m_queue->Close();
  ports::Delete(m_port);
  WaitForExit();
}

void Looper::WaitForExit() {
  if (!m_queue->IsLoopThread()) m_queue->WaitEnded();
}

void Looper::RunLoop() {
  if (m_queue->Begin()) Loop();
}

void Looper::Loop() {
  // Only these copies are used once a message has been dispatched: the handler of that message
  // may have deleted this looper.
  std::shared_ptr<LoopQueue> queue = m_queue;
  int port = m_port;
  queue->SetLoopThread(std::this_thread::get_id());

  LoopQueue::Entry entry;
  // False makes the next Pop return at once, true lets it block. With two messages queued, both
  // are handled, the third Pop fails, Idle runs and the fourth Pop waits; a new loop with an empty
  // queue also idles once first.
  bool idled = false;
  for (;;) {
    if (!queue->Pop(&entry, idled)) {
      if (queue->IsClosed()) break;
      Idle();
      queue->AnswerSyncs();
      idled = true;
      continue;
    }
    idled = false;
    if (entry.sync) {
      // Held rather than answered, so messages queued behind the request are worked off too. The
      // move leaves entry.sync null for the next turn.
      queue->HoldSync(std::move(entry.sync));
    } else if (entry.timer != 0) {
      FireTimer(entry.timer);
    } else if (entry.message.GetCode() != M_SYNC_REQUEST) {
      Deliver(&entry.message);
    }
    entry.message = Message();
    entry.timer = 0;
    if (queue->IsClosed()) break;
  }
  ports::Delete(port);
  // LoopEnded must precede Finish: once Finish wakes a waiting destructor, the object may be
  // freed.
  if (!queue->IsDestroyed()) LoopEnded();
  queue->Finish();
}

void Looper::Deliver(Message* message) {
  int token = message->GetTargetToken();
  if (token == -1 || token == GetToken()) {
    if (message->GetCode() == M_QUIT) {
      // Closing makes Loop break right after this message, so whatever is queued behind the quit
      // is not delivered.
      if (OkToQuit()) m_queue->Close();
      return;
    }
    DispatchMessage(message, this);
    return;
  }
  if (Handler* handler = HandlerTable::Get().FindIn(token, this)) DispatchMessage(message, handler);
}

void Looper::DispatchMessage(Message* message, Handler* target) {
  if (message->GetCode() >= M_TOOLKIT_FIRST) return;
  target->HandleMessage(message);
}

bool Looper::SyncAll(int timeout_ms) {
  // Fixed once, so all rounds together share the timeout.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    std::vector<std::shared_ptr<LoopQueue>> queues = looper_registry::Running();
    // The caller's own loop cannot answer while the caller waits here.
    std::erase_if(queues, [](const auto& q) { return q->IsLoopThread(); });
    if (queues.empty()) return true;

    auto round = std::make_shared<SyncRound>(static_cast<int>(queues.size()));
    for (const auto& q : queues) {
      // A loop that ended since the list was made will not answer; withdrawing it keeps Wait from
      // expecting, say, three answers when two can come.
      if (!q->PostSync(round)) round->Withdraw();
    }
    if (!round->Wait(deadline)) return false;
    bool quiet = !round->AnyBusy();
    // A loop may answer and then receive a message from another loop still at work; its changed
    // post count forces another round.
    for (const auto& q : queues) quiet = quiet && round->WasQuiet(q.get(), q->PostCount());
    // A looper that started meanwhile (a popup a handler opened) was not asked yet.
    for (const auto& q : looper_registry::Running()) {
      quiet = quiet &&
              (q->IsLoopThread() || std::find(queues.begin(), queues.end(), q) != queues.end());
    }
    if (quiet) return true;
  }
}

void Looper::TerminateOthers(const Looper* keep) {
  std::vector<std::shared_ptr<LoopQueue>> queues = looper_registry::Running();
  std::erase_if(queues, [keep](const auto& q) { return q == keep->m_queue; });
  // All queues are closed before the first wait, so the loops wind down side by side. The caller
  // must not be on one of these loops, or it would wait for itself.
  for (const auto& q : queues) q->Close();
  for (const auto& q : queues) q->WaitEnded();
}

}  // namespace os
