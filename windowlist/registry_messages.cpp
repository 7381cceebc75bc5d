// Reading registry notifications and building click messages.
#include "windowlist/registry_messages.h"

#include "windowlist/window_messages.h"

namespace {

bool HasFlag(const os::Message& cMessage, const char* pzName) {
  bool bValue = false;
  return cMessage.FindBool(pzName, &bValue, 0) == os::OK;
}

}  // namespace

NotificationKind GetNotificationKind(const os::Message& cNotification) {
  if (HasFlag(cNotification, "event_unregistered")) return NotificationKind::Unregistration;
  if (HasFlag(cNotification, "event_registered")) return NotificationKind::Registration;
  return NotificationKind::Update;
}

std::unique_ptr<os::Message> MakeClickMessage(const os::String& cID, int64_t nTarget) {
  auto pcClick = std::make_unique<os::Message>(MSG_ACTIVATE_WINDOW);
  pcClick->AddString("id", cID);
  pcClick->AddInt64("msg_port", nTarget);
  return pcClick;
}
