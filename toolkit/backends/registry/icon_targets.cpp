// The rectangles that senders give for one listed window, and the one that counts.
#include "backends/registry/icon_targets.h"

#include <algorithm>

#include "core/message.h"
#include "platform/window_requests.h"

namespace os::registry {

// The sender's earlier rectangle is dropped first and a valid new one appended, so the list holds
// one per sender with the latest last; a request without a valid rectangle just withdraws the
// sender.
bool IconTargets::Take(const Message& request) {
  const std::optional<Target> before = Current();
  int64_t shownBy = NO_WINDOW_PORT;
  request.FindInt64(WINDOW_FIELD_SHOWN_BY, &shownBy, 0);
  Target target{static_cast<int>(shownBy), Rect()};
  std::erase_if(m_targets, [&](const Target& t) { return t.shownBy == target.shownBy; });
  if (request.FindRect(WINDOW_FIELD_ICON_RECT, &target.rect, 0) == OK && target.rect.IsValid()) {
    if (m_targets.size() >= MAX_SENDERS) m_targets.erase(m_targets.begin());
    m_targets.push_back(target);
  }
  // With A and then B listed, A withdrawing leaves B current and gives false; B withdrawing gives
  // true and A's rectangle counts again.
  return Current() != before;
}

std::optional<IconTargets::Target> IconTargets::Current() const {
  if (m_targets.empty()) return std::nullopt;
  return m_targets.back();
}

}  // namespace os::registry
