// Tarvo on sway loads the Wayland backend's module and leaves the X11 one unloaded, with the
// libraries that only it uses: no X library at all, and no cairo for an empty desktop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process_figures.h"
#include "sway_session_test.h"

namespace tarvo::test {
namespace {

class WaylandBackendTest : public SwaySessionTest {};

TEST_F(WaylandBackendTest, ASessionLoadsTheWaylandBackendAlone) {
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->Sync());
  const std::vector<std::string> files = MappedFiles(session->Process().Pid());
  EXPECT_TRUE(MapsLibrary(files, "display-wayland.so"));
  EXPECT_TRUE(MapsLibrary(files, "libwayland-client.so"));
  for (const char* other :
       {"display-x11.so", "libxcb-randr.so", "libxcb.so", "libX11.so", "libcairo.so"}) {
    EXPECT_FALSE(MapsLibrary(files, other)) << other;
  }
}

}  // namespace
}  // namespace tarvo::test
