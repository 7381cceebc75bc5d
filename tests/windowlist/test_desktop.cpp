// active_desktop_number() for tests and benchmarks: the number the test chose last.
#include "tests/windowlist/test_desktop.h"

#include <atomic>

#include "windowlist/active_desktop.h"

namespace {
std::atomic<int> g_nDesktop{0};
}

void SetTestDesktop(int nDesktop) {
  g_nDesktop = nDesktop;
}

int active_desktop_number() {
  return g_nDesktop;
}
