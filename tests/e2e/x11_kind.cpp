// The kind of session that this program runs the shared end-to-end tests on: X11.
#include "session.h"
#include "x11_session.h"

namespace tarvo::test {

const std::vector<SessionKind>& session_kinds() {
  static const std::vector<SessionKind> kinds = {session_kind<X11Session>("X11")};
  return kinds;
}

}  // namespace tarvo::test
