// os::headless::RecordingLooper: a looper running on its own thread that keeps every message its
// HandleMessage receives, for tests of what reaches a handler and on which thread.
#pragma once

#include <atomic>

#include "backends/headless/message_log.h"
#include "core/looper.h"

namespace os::headless {

class RecordingLooper : public Looper {
 public:
  // Starts the loop.
  explicit RecordingLooper(const String& name = "recording_looper");
  // Ends the loop before the recorder goes, so that no message reaches a half-destroyed object.
  ~RecordingLooper() override;

  void HandleMessage(Message* message) override;

  MessageLog& Log() { return m_log; }
  const MessageLog& Log() const { return m_log; }
  // False once a message was handled on a thread other than the loop's.
  bool AllOnLoopThread() const { return m_allOnLoopThread; }

 private:
  MessageLog m_log;
  std::atomic<bool> m_allOnLoopThread{true};
};

}  // namespace os::headless
