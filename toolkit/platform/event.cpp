// os::Event: a thin owner of one monitor in the process's remote event broker.
#include "platform/event.h"

#include "platform/remote_events.h"

namespace os {

// Holds at most one broker monitor at a time, its id in m_monitor with 0 for none, and drops it
// before a rename or another enabling adds the next.
Event::~Event() {
  Disable();
}

status_t Event::SetToRemote(const String& name, int timeout) {
  if (name.empty() || timeout < -1) return ERR_INVALID;
  m_name = name;
  if (IsMonitorEnabled()) {
    Disable();
    m_monitor = remote_events::AddMonitor(m_name, m_target, m_code);
  }
  return OK;
}

status_t Event::SetMonitorEnabled(bool enable, Handler* handler, int code) {
  if (!enable) {
    Disable();
    return OK;
  }
  if (m_name.empty() || handler == nullptr) return ERR_INVALID;
  Disable();
  m_target = Messenger(handler);
  m_code = code;
  m_monitor = remote_events::AddMonitor(m_name, m_target, code);
  return OK;
}

void Event::Disable() {
  if (m_monitor > 0) remote_events::RemoveMonitor(m_monitor);
  // Zeroing the id makes a repeated call harmless, as when destruction follows disabling.
  m_monitor = 0;
}

}  // namespace os
