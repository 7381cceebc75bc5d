// StopSignals: SIGTERM, SIGINT and SIGHUP end Tarvo through its own loop, without a signal
// handler. The signals are blocked in every thread, and one thread of this object's waits for
// them with sigwaitinfo and runs `stop` for each, outside any signal context, so `stop` may do
// anything a thread may do.
//
// Construct it before any other thread starts: threads inherit the blocked mask, so no thread
// of the process takes the signals' default action. The mask stays blocked after destruction.
#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

class StopSignals {
 public:
  explicit StopSignals(std::function<void(int signal)> stop);
  // Wakes the waiting thread and waits for it to end.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  void Wait();

  sigset_t m_signals;
  std::function<void(int)> m_stop;
  std::atomic<bool> m_ending{false};
  std::thread m_thread;
};
