// os::headless::DockRole: the headless screen's dock role, which at most one program holds. Tests
// play the other programs: one that holds the role already, one that takes it away.
//
// Thread-safe. The callbacks of a holder that loses the role run on the thread that took it,
// outside the role's lock.
#pragma once

#include <functional>
#include <mutex>

#include "display/display.h"

namespace os::headless {

class DockRole {
 public:
  // Display::ClaimDock: a holder is asked to leave only with `replace`; one that stays keeps
  // the role and the claim gives HOLDER_STAYED.
  DockClaim Claim(bool replace, std::function<void()> lost);
  // Another program holds the role from now on; `leavesWhenAsked` says whether it goes when a
  // claim with `replace` asks it to. The previous holder loses the role.
  void HoldElsewhere(bool leavesWhenAsked);
  // Another program takes the role away from its holder, as a replacing instance does. False
  // when nobody held it.
  bool TakeAway();
  // How often a claim asked a holder to leave.
  int LeaveRequests();

 private:
  // Hands the role to a new holder, gives what the previous one must be told.
  std::function<void()> Replace(std::function<void()> lost, bool held, bool leaves);

  std::mutex m_lock;
  bool m_held = false;
  bool m_leavesWhenAsked = true;
  std::function<void()> m_lost;  // the holder's, when it is a program of this process
  int m_leaveRequests = 0;
};

}  // namespace os::headless
