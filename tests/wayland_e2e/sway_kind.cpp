// The kind of session that this program runs the shared end-to-end tests on: Wayland, on sway.
#include "session.h"
#include "sway_session.h"

namespace tarvo::test {

const std::vector<SessionKind>& session_kinds() {
  static const std::vector<SessionKind> kinds = {session_kind<SwaySession>("Sway")};
  return kinds;
}

}  // namespace tarvo::test
