// Tarvo on a compositor that lacks one of the protocols it uses (wl_bare_compositor): without the
// foreign-toplevel manager the strip still stands, with one line saying the row stays empty;
// without the layer shell there is no dock, and Tarvo ends at once with one line and status 1.
#include <gtest/gtest.h>

#include <string>

#include "bare_compositor_test.h"
#include "dock_colours.h"
#include "sync_client.h"
#include "wayland_watchdog.h"

namespace tarvo::test {
namespace {

// The layer shell's anchor bits for bottom, left and right.
constexpr int ANCHORED_BOTTOM_LEFT_RIGHT = 2 | 4 | 8;

struct MissingCase {
  const char* name;
  // The protocol the compositor leaves out; empty: none.
  std::string without;
  // Whether Tarvo stays, showing its strip.
  bool runs;
  // All that Tarvo writes on standard error.
  std::string output;
};

class MissingProtocolTest : public BareCompositorTest,
                            public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingProtocolTest, StripStandsOrTarvoEndsWithOneLine) {
  const MissingCase& c = GetParam();
  if (c.without.empty()) {
    StartWith({});
  } else {
    StartWith({"--without", c.without});
  }
  ASSERT_TRUE(tarvo);

  const std::string sync = SyncPath();
  if (c.runs) {
    SyncClient client(sync);
    ASSERT_TRUE(client.Sync()) << Output();
    EXPECT_TRUE(tarvo->Running());
    EXPECT_TRUE(compositor->WaitFor("layer anchors=" + std::to_string(ANCHORED_BOTTOM_LEFT_RIGHT) +
                                    " size=0x" + std::to_string(DOCK_HEIGHT) +
                                    " exclusive=" + std::to_string(DOCK_HEIGHT)));
  } else {
    const std::optional<int> status = tarvo->WaitExit(WAYLAND_WATCHDOG);
    ASSERT_TRUE(status) << "tarvo still runs without a layer shell";
    EXPECT_EQ(exit_code(*status), 1);
  }
  EXPECT_EQ(Output(), c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Compositors, MissingProtocolTest,
    ::testing::Values(
        MissingCase{"Complete", "", true, ""},
        MissingCase{"WithoutToplevelManager", "toplevel-manager", true,
                    "tarvo: the compositor offers no foreign-toplevel manager "
                    "(zwlr_foreign_toplevel_manager_v1): no windows to list\n"},
        MissingCase{"WithoutLayerShell", "layer-shell", false,
                    "tarvo: the compositor offers no layer shell (zwlr_layer_shell_v1), which a "
                    "dock needs; wlroots compositors such as sway, labwc, river or Wayfire have "
                    "it\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::test
