// os::Event: one named remote event that a handler can monitor (see platform/remote_events.h).
#pragma once

#include "core/messenger.h"
#include "core/os_string.h"
#include "core/status.h"

namespace os {

class Handler;

class Event {
 public:
  Event() = default;
  // Disables monitoring.
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Names the remote event, e.g. "os/Window/". `timeout` is how many milliseconds to wait for the
  // event's source to become reachable, -1 meaning no limit; the broker lives in this process and
  // is always reachable, so the call never waits. An empty name or a timeout below -1 gives
  // ERR_INVALID. Renaming an event that is being monitored moves the monitor to the new name.
  status_t SetToRemote(const String& name, int timeout = -1);
  const String& GetName() const { return m_name; }

  // With `enable`, every notification of the event reaches `handler` on its looper's loop with
  // `code` as the message code; enabling again replaces the handler and code. Without, monitoring
  // stops and the other arguments are ignored. ERR_INVALID when enabling without a name set by
  // SetToRemote or without a handler. The handler must outlive the monitoring or be deleted
  // harmlessly: notifications for a deleted handler are dropped.
  status_t SetMonitorEnabled(bool enable, Handler* handler = nullptr, int code = 0);
  bool IsMonitorEnabled() const { return m_monitor > 0; }

 private:
  void Disable();

  String m_name;
  int m_monitor = 0;
  Messenger m_target;  // kept as an address: the handler may be gone by a later rename
  int m_code = 0;
};

}  // namespace os
