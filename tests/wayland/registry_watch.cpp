// A monitor of the window registry's event that keeps what it catches.
#include "registry_watch.h"

#include "core/messenger.h"
#include "platform/remote_events.h"
#include "platform/window_notification.h"

namespace tarvo::test {

// The recorder is declared before the monitor id in the class, so its port exists by the time it
// is handed over here.
RegistryWatch::RegistryWatch()
    : m_monitor(os::remote_events::AddMonitor(os::WINDOW_REGISTRY_EVENT,
                                              os::Messenger(m_recorder.Port()), 1)) {}

// The monitor is removed before the recorder is destroyed, which happens after this body, so no
// notification is sent to a port that is gone.
RegistryWatch::~RegistryWatch() {
  os::remote_events::RemoveMonitor(m_monitor);
}

// The messages are copied before the recorder is cleared, so the result stays valid afterwards.
std::vector<os::Message> RegistryWatch::Take() {
  std::vector<os::Message> got = m_recorder.Messages();
  m_recorder.Clear();
  return got;
}

// A field that cannot be read as this type gives nothing, never an empty string that could pass
// for a value.
std::optional<std::string> StringField(const os::Message& m, const char* name) {
  os::String value;
  if (m.FindString(name, &value) != os::OK) return std::nullopt;
  return value.str();
}

std::optional<int64_t> Int64Field(const os::Message& m, const char* name) {
  int64_t value = 0;
  if (m.FindInt64(name, &value) != os::OK) return std::nullopt;
  return value;
}

std::optional<bool> BoolField(const os::Message& m, const char* name) {
  bool value = false;
  if (m.FindBool(name, &value) != os::OK) return std::nullopt;
  return value;
}

}  // namespace tarvo::test
