// RegistryWatch: a test's monitor of the window registry's event, catching every notification
// that is published while it lives (delivered at once, on the publisher's thread), with readers
// for their fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/port_recorder.h"
#include "core/message.h"

namespace tarvo::test {

class RegistryWatch {
 public:
  RegistryWatch();
  ~RegistryWatch();
  RegistryWatch(const RegistryWatch&) = delete;
  RegistryWatch& operator=(const RegistryWatch&) = delete;

  // The notifications since the last Take, and forgets them.
  std::vector<os::Message> Take();

 private:
  os::headless::PortRecorder m_recorder;
  int m_monitor;
};

// A field's value, or nothing when the notification has no such field of that type.
std::optional<std::string> StringField(const os::Message& m, const char* name);
std::optional<int64_t> Int64Field(const os::Message& m, const char* name);
std::optional<bool> BoolField(const os::Message& m, const char* name);

}  // namespace tarvo::test
