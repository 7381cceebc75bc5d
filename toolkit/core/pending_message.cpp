// PendingMessage: the content of a queued message that its sender may still change.
#include "core/pending_message.h"

namespace os {

bool PendingMessage::Refresh(const std::function<void(Message&)>& change) {
  std::lock_guard lock(m_mutex);
  if (!m_queued) return false;
  change(m_content);
  return true;
}

void PendingMessage::SetTargetToken(int token) {
  std::lock_guard lock(m_mutex);
  m_content.SetTargetToken(token);
}

bool PendingMessage::MarkQueued() {
  std::lock_guard lock(m_mutex);
  if (m_queued) return false;
  m_queued = true;
  return true;
}

Message PendingMessage::Take() {
  std::lock_guard lock(m_mutex);
  m_queued = false;
  return std::move(m_content);
}

}  // namespace os
