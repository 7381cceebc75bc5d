// RecordingLooper: HandleMessage appends a copy to the log and checks the thread.
#include "backends/headless/recording_looper.h"

namespace os::headless {

RecordingLooper::RecordingLooper(const String& name) : Looper(name) {
  StartThread();
}

RecordingLooper::~RecordingLooper() {
  Terminate();
}

void RecordingLooper::HandleMessage(Message* message) {
  if (!IsLoopThread()) m_allOnLoopThread = false;
  m_log.Add(*message);
}

}  // namespace os::headless
