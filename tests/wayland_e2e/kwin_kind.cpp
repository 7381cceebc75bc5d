// The kind of session that this program runs the shared end-to-end tests on: Wayland, on KWin.
#include "kwin_session.h"
#include "session.h"

namespace tarvo::test {

const std::vector<SessionKind>& session_kinds() {
  static const std::vector<SessionKind> kinds = {session_kind<KWinSession>("KWin")};
  return kinds;
}

}  // namespace tarvo::test
