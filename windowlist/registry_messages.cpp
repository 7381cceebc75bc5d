// Reading registry notifications and building click messages.
#include "windowlist/registry_messages.h"

#include "platform/window_notification.h"
#include "windowlist/window_messages.h"

namespace {

// The value is fetched only because FindBool needs somewhere to put it: a flag stored as false
// still counts.
bool HasFlag(const os::Message& cMessage, const char* pzName) {
  bool bValue = false;
  return cMessage.FindBool(pzName, &bValue, 0) == os::OK;
}

}  // namespace

NotificationKind GetNotificationKind(const os::Message& cNotification) {
  // Tested first so that a notification with both flags removes the window.
  if (HasFlag(cNotification, os::WINDOW_FIELD_UNREGISTERED))
    return NotificationKind::Unregistration;
  if (HasFlag(cNotification, os::WINDOW_FIELD_REGISTERED)) return NotificationKind::Registration;
  return NotificationKind::Update;
}

std::unique_ptr<os::Message> MakeClickMessage(const os::String& cID, int64_t nTarget) {
  auto pcClick = std::make_unique<os::Message>(MSG_ACTIVATE_WINDOW);
  pcClick->AddString(CLICK_FIELD_ID, cID);
  // Must stay an int64, since the click handler looks it up with FindInt64 and narrows it to 32
  // bits only there.
  pcClick->AddInt64(CLICK_FIELD_PORT, nTarget);
  return pcClick;
}
