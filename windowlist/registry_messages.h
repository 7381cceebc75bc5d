// The rules for reading registry notifications and for building a window's click message.
//
// A notification's fields are always read at index 0, and a field counts as present when the typed
// find for its name succeeds: a field stored under another type counts as absent. Flags count by
// presence alone; their values are never looked at.
#pragma once

#include <cstdint>
#include <memory>

#include "core/message.h"
#include "core/os_string.h"

enum class NotificationKind {
  Registration,    // "event_registered" present and "event_unregistered" absent
  Update,          // neither flag present
  Unregistration,  // "event_unregistered" present, whatever else the notification holds
};

NotificationKind GetNotificationKind(const os::Message& cNotification);

// The low 32 bits through which the 64-bit fields that carry a port, a bitmap handle or a desktop
// mask are used.
inline uint32_t Low32(int64_t nValue) {
  return static_cast<uint32_t>(nValue);
}
inline int32_t Low32Signed(int64_t nValue) {
  return static_cast<int32_t>(Low32(nValue));
}

// The click message of a registered window (windowlist/window_messages.h): code
// MSG_ACTIVATE_WINDOW, its id and the registration's whole 64-bit "target".
std::unique_ptr<os::Message> MakeClickMessage(const os::String& cID, int64_t nTarget);
