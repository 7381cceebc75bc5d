// StopSignals: the blocked stop signals, taken one by one by a thread of their own.
#include "app/stop_signals.h"

#include <pthread.h>

#include <cerrno>

StopSignals::StopSignals(std::function<void(int)> stop) : m_stop(std::move(stop)) {
  sigemptyset(&m_signals);
  sigaddset(&m_signals, SIGTERM);
  sigaddset(&m_signals, SIGINT);
  sigaddset(&m_signals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
  m_thread = std::thread([this] { Wait(); });
}

StopSignals::~StopSignals() {
  m_ending = true;
  // A signal sent to the waiting thread itself stays pending for it alone, and its wait takes it.
  pthread_kill(m_thread.native_handle(), SIGHUP);
  m_thread.join();
}

void StopSignals::Wait() {
  for (;;) {
    const int signal = sigwaitinfo(&m_signals, nullptr);
    if (m_ending) return;
    if (signal < 0) continue;  // EINTR: a stop of a debugger, not one of the signals
    m_stop(signal);
  }
}
