// Tarvo on a compositor that lacks one of the protocols it uses (wl_bare_compositor): without the
// foreign-toplevel manager the strip still stands, with one line saying the row stays empty;
// without the layer shell there is no dock, and Tarvo ends at once with one line and status 1.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "child_process.h"
#include "dock_colours.h"
#include "piped_process.h"
#include "sync_client.h"
#include "wayland_watchdog.h"

namespace tarvo::test {
namespace {

// The layer shell's anchor bits for bottom, left and right.
constexpr int ANCHORED_BOTTOM_LEFT_RIGHT = 2 | 4 | 8;
constexpr const char* SOCKET = "wayland-bare";

struct MissingCase {
  const char* name;
  // The protocol the compositor leaves out; empty: none.
  std::string without;
  // Whether Tarvo stays, showing its strip.
  bool runs;
  // All that Tarvo writes on standard error.
  std::string output;
};

class MissingProtocolTest : public ::testing::TestWithParam<MissingCase> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvo-bare-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    folder = pattern;
  }
  void TearDown() override {
    tarvo.reset();
    compositor.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string Output() const {
    std::ifstream in(folder + "/tarvo.log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::string folder;
  std::unique_ptr<PipedProcess> compositor;
  std::unique_ptr<ChildProcess> tarvo;
};

TEST_P(MissingProtocolTest, StripStandsOrTarvoEndsWithOneLine) {
  const MissingCase& c = GetParam();
  std::vector<std::string> argv = {WL_BARE_COMPOSITOR, SOCKET};
  if (!c.without.empty()) argv.insert(argv.end(), {"--without", c.without});
  compositor = std::make_unique<PipedProcess>(
      argv, std::vector<std::string>{"XDG_RUNTIME_DIR=" + folder}, folder + "/compositor.log");
  ASSERT_TRUE(compositor->WaitFor("ready"));

  const std::string sync = folder + "/sync";
  ChildOptions child;
  child.argv = {TARVO_BINARY};
  child.env = {"XDG_RUNTIME_DIR=" + folder, std::string("WAYLAND_DISPLAY=") + SOCKET,
               "DISPLAY=", "OS_DISPLAY_BACKEND=", "OS_DISPLAY_SYNC_SOCKET=" + sync};
  child.outputPath = folder + "/tarvo.log";
  tarvo = std::make_unique<ChildProcess>(child);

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
