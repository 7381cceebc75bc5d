// Minimize targets on a wlroots compositor (wl_bare_compositor, which lists one toplevel and
// writes what it is told of it, since sway shows a toplevel's rectangle nowhere): the toplevel is
// told its button's rectangle relative to the strip's layer surface.
#include <gtest/gtest.h>

#include <string>

#include "bare_compositor_test.h"
#include "sync_client.h"

namespace tarvo::test {
namespace {

using MinimizeTargetsTest = BareCompositorTest;

TEST_F(MinimizeTargetsTest, TheToplevelIsToldItsButtonOnTheStripsSurface) {
  StartWith({"--toplevel", "solo"});
  ASSERT_TRUE(tarvo);
  SyncClient client(SyncPath());
  ASSERT_TRUE(client.Sync()) << Output();
  // The output is 800 wide: the one button runs from past the desktop button and the separator
  // to the row's end, inside the row's border of one pixel, as on every display.
  EXPECT_TRUE(compositor->WaitFor("rectangle on=layer x=47 y=1 width=752 height=29"))
      << testing::PrintToString(compositor->Seen());
}

}  // namespace
}  // namespace tarvo::test
