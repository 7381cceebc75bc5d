// Helpers of the core tests: an event log to wait on, a port that captures what it is sent, a
// recording looper and a watchdog, so that every wait fails after a timeout instead of hanging.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/looper.h"
#include "core/ports.h"

namespace os::test {

inline constexpr std::chrono::seconds kWatchdog{10};

// Events (numbers) appended from any thread, in order, with a bounded wait for their arrival.
class EventLog {
 public:
  void Add(int event) {
    std::lock_guard lock(m_mutex);
    m_events.push_back(event);
    m_changed.notify_all();
  }
  // False when fewer than `count` events arrived within the watchdog time.
  bool WaitForCount(size_t count) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, kWatchdog, [&] { return m_events.size() >= count; });
  }
  std::vector<int> Events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
  }

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<int> m_events;
};

// The receiver of a port opened by a test: logs each code and keeps the last message.
class CaptureSink : public PortSink {
 public:
  void Deliver(Message&& message) override {
    {
      std::lock_guard lock(m_mutex);
      m_last = message;
    }
    log.Add(message.GetCode());
  }
  Message Last() const {
    std::lock_guard lock(m_mutex);
    return m_last;
  }
  EventLog log;

 private:
  mutable std::mutex m_mutex;
  Message m_last;
};

// Logs the code of every message it handles, and kIdle for each Idle, checking that both run on
// its loop thread (kWrongThread otherwise). Subclasses terminate the loop in their own
// destructors, as every looper subclass must.
class RecordingLooper : public Looper {
 public:
  static constexpr int kIdle = -100;
  static constexpr int kWrongThread = -101;
  static constexpr int kEnded = -102;

  explicit RecordingLooper(const char* name = "recorder", bool logIdle = false)
      : Looper(name), m_logIdle(logIdle) {}
  ~RecordingLooper() override { Terminate(); }

  void HandleMessage(Message* message) override {
    log.Add(IsLoopThread() ? message->GetCode() : kWrongThread);
  }
  EventLog log;

 protected:
  void Idle() override {
    if (m_logIdle) log.Add(IsLoopThread() ? kIdle : kWrongThread);
  }
  void LoopEnded() override { log.Add(kEnded); }

 private:
  bool m_logIdle;
};

// Runs `onTimeout` on its own thread unless destroyed within `timeout`.
class Watchdog {
 public:
  Watchdog(std::function<void()> onTimeout, std::chrono::milliseconds timeout = kWatchdog)
      : m_thread([this, onTimeout = std::move(onTimeout), timeout] {
          std::unique_lock lock(m_mutex);
          if (!m_cancel.wait_for(lock, timeout, [this] { return m_cancelled; })) onTimeout();
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(m_mutex);
      m_cancelled = true;
      m_cancel.notify_all();
    }
    m_thread.join();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cancel;
  bool m_cancelled = false;
  std::thread m_thread;
};

}  // namespace os::test
