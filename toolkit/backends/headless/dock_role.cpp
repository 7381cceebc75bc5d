// The headless dock role: who holds it, and telling the holder that loses it.
#include "backends/headless/dock_role.h"

namespace os::headless {

// Tracks one holder as a held flag, a leaves-when-asked flag and a callback, all under one lock.
// Replace swaps in the new holder and hands back the old callback; its callers hold the lock for
// the swap and run the callback after releasing it, so that the callback may itself use the role
// without a deadlock.
std::function<void()> DockRole::Replace(std::function<void()> lost, bool held, bool leaves) {
  std::function<void()> previous = std::move(m_lost);
  m_lost = std::move(lost);
  m_held = held;
  m_leavesWhenAsked = leaves;
  return previous;
}

DockClaim DockRole::Claim(bool replace, std::function<void()> lost) {
  std::function<void()> previous;
  {
    std::lock_guard hold(m_lock);
    if (m_held) {
      if (!replace) return DockClaim::HELD_ELSEWHERE;
      // Counted before the holder's answer is looked at, so a request that ends in HOLDER_STAYED
      // counts too.
      ++m_leaveRequests;
      if (!m_leavesWhenAsked) return DockClaim::HOLDER_STAYED;
    }
    previous = Replace(std::move(lost), true, true);
  }
  if (previous) previous();
  return DockClaim::GRANTED;
}

void DockRole::HoldElsewhere(bool leavesWhenAsked) {
  std::function<void()> previous;
  {
    std::lock_guard hold(m_lock);
    previous = Replace({}, true, leavesWhenAsked);
  }
  if (previous) previous();
}

bool DockRole::TakeAway() {
  std::function<void()> previous;
  {
    std::lock_guard hold(m_lock);
    if (!m_held) return false;
    previous = Replace({}, true, true);
  }
  if (previous) previous();
  return true;
}

int DockRole::LeaveRequests() {
  std::lock_guard hold(m_lock);
  return m_leaveRequests;
}

}  // namespace os::headless
