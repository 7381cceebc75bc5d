// Tarvo end to end on a headless sway: the strip as a layer surface, observed through sway's IPC
// and screenshots as another client would see it, and the process's end with its compositor.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "dock_colours.h"
#include "screenshot.h"
#include "sway_session_test.h"
#include "wayland_watchdog.h"

namespace tarvo::test {
namespace {

class WaylandStripTest : public SwaySessionTest {};

class WaylandScreenTest : public WaylandStripTest,
                          public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override { Start(SwayOptions{GetParam().first, GetParam().second}); }
};

TEST_P(WaylandScreenTest, StripIsABottomLayerSurfaceThatTiledWindowsStopAbove) {
  ASSERT_TRUE(session);
  const int W = GetParam().first, H = GetParam().second;
  // Where sway tiles windows: the output less the strip's exclusive zone.
  EXPECT_EQ(sway().Query("get_workspaces", ".[0].rect | [.x, .y, .width, .height]"),
            "[0,0," + std::to_string(W) + "," + std::to_string(H - DOCK_HEIGHT) + "]");
  EXPECT_EQ(sway().Query("get_outputs", ".[0].rect | [.width, .height]"),
            "[" + std::to_string(W) + "," + std::to_string(H) + "]");
  EXPECT_TRUE(session->Process().Running());
  EXPECT_EQ(session->Output(), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, WaylandScreenTest,
                         ::testing::Values(std::pair(1024, 768), std::pair(800, 600)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

// The strip along the bottom of a screenshot of the whole output, which is `W` x `H`.
void ExpectStripAlongTheBottom(SwayServer& sway, int W, int H) {
  const std::optional<Screenshot> shot = Screenshot::Take(sway, sway.WorkDir() + "/shot.png");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->Width(), W);
  ASSERT_EQ(shot->Height(), H);
  // The right part of the strip shows only the background: the window row has no windows.
  for (int column : {W / 2, W - 2, W - 1}) {
    for (int y = 0; y < 30; ++y) {
      EXPECT_EQ(shot->At(column, H - DOCK_HEIGHT + y), gradient_row(y))
          << "row " << y << ", column " << column;
    }
    EXPECT_EQ(shot->At(column, H - 1), bottom_line()) << "column " << column;
  }
  // Above the strip: the compositor's own background, not the strip's colours.
  EXPECT_NE(shot->At(W / 2, H - DOCK_HEIGHT - 1), gradient_row(0));
}

TEST_F(WaylandStripTest, StripShowsTheGradientAndTheBottomLine) {
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->Sync());
  ExpectStripAlongTheBottom(sway(), sway().Width(), sway().Height());
}

// A new mode of the output: the strip spans the new width along the new bottom edge, and tiled
// windows still end above it.
TEST_F(WaylandStripTest, StripFollowsTheOutputsNewSize) {
  ASSERT_TRUE(session);
  for (const auto& [W, H] : {std::pair(800, 600), std::pair(1280, 720)}) {
    sway().Command("output HEADLESS-1 mode " + std::to_string(W) + "x" + std::to_string(H));
    ASSERT_TRUE(session->Sync());
    EXPECT_EQ(sway().Query("get_workspaces", ".[0].rect | [.width, .height]"),
              "[" + std::to_string(W) + "," + std::to_string(H - DOCK_HEIGHT) + "]");
    ExpectStripAlongTheBottom(sway(), W, H);
  }
  EXPECT_EQ(session->Output(), "");
}

TEST_F(WaylandStripTest, KilledCompositorEndsTheProcessWithStatus1AndOneClearLine) {
  ASSERT_TRUE(session);
  const std::string name = sway().Display();
  sway().Kill();
  const std::optional<int> status = session->Process().WaitExit(WAYLAND_WATCHDOG);
  ASSERT_TRUE(status) << "tarvo still runs after its compositor died";
  EXPECT_EQ(exit_code(*status), 1);
  const std::string output = session->Output();
  EXPECT_EQ(output.rfind("tarvo: lost the connection to Wayland display '" + name + "' (", 0), 0u)
      << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

// One Tarvo per output: a second one ends at once, unless it is to take the first one's place.
TEST_F(WaylandStripTest, SecondTarvoOnTheOutputEndsUnlessItReplacesTheFirst) {
  ASSERT_TRUE(session);
  const std::string log = sway().WorkDir() + "/second.log";
  auto run = [&](std::vector<std::string> args, const std::string& socket) {
    ChildOptions child;
    child.argv = {TARVO_BINARY};
    child.argv.insert(child.argv.end(), args.begin(), args.end());
    child.env = sway().ClientEnv();
    if (!socket.empty()) child.env.push_back("OS_DISPLAY_SYNC_SOCKET=" + socket);
    child.outputPath = log;
    return std::make_unique<ChildProcess>(child);
  };
  std::optional<int> status = run({}, "")->WaitExit(WAYLAND_WATCHDOG);
  ASSERT_TRUE(status);
  EXPECT_EQ(exit_code(*status), 1);
  std::ifstream in(log);
  const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(line, "tarvo: Tarvo already runs on this screen; 'tarvo --replace' takes its place\n");
  EXPECT_TRUE(session->Process().Running());

  const std::string socket = sway().WorkDir() + "/second-sync";
  auto second = run({"--replace"}, socket);
  status = session->Process().WaitExit(WAYLAND_WATCHDOG);
  ASSERT_TRUE(status) << "the first tarvo stays";
  EXPECT_EQ(exit_code(*status), 0);
  SyncClient sync(socket);
  ASSERT_TRUE(sync.Sync());
  EXPECT_TRUE(second->Running());
  EXPECT_EQ(sway().Query("get_workspaces", ".[0].rect.height"),
            std::to_string(sway().Height() - DOCK_HEIGHT));
}

// Tarvos that all replace the running one at the same moment: one of them stays, and every other
// one ends as a replaced Tarvo does, with status 0 and without a word; round after round.
TEST_F(WaylandStripTest, TarvosReplacingAtOnceLeaveOneAndTheOthersEndQuietly) {
  ASSERT_TRUE(session);
  constexpr int RACERS = 5, ROUNDS = 3;
  std::unique_ptr<ChildProcess> survivor;  // the last round's; at first the session's tarvo
  ChildProcess* running = &session->Process();
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::unique_ptr<ChildProcess>> racers;
    std::vector<std::string> logs, sockets;
    for (int i = 0; i < RACERS; ++i) {
      const std::string name =
          sway().WorkDir() + "/racer-" + std::to_string(round) + "-" + std::to_string(i);
      logs.push_back(name + ".log");
      sockets.push_back(name + ".sync");
      ChildOptions child;
      child.argv = {TARVO_BINARY, "--replace"};
      child.env = sway().ClientEnv();
      child.env.push_back("OS_DISPLAY_SYNC_SOCKET=" + sockets.back());
      child.outputPath = logs.back();
      racers.push_back(std::make_unique<ChildProcess>(child));
    }
    // The one that ran and all racers but one end, in whatever order.
    std::vector<ChildProcess*> left{running};
    for (auto& racer : racers) left.push_back(racer.get());
    for (int ended = 0; ended < RACERS; ++ended) {
      const std::optional<size_t> i = ChildProcess::WaitAny(left, WAYLAND_WATCHDOG);
      ASSERT_TRUE(i) << left.size() << " tarvos still run";
      EXPECT_EQ(exit_code(*left[*i]->WaitExit(std::chrono::milliseconds(0))), 0);
      for (int r = 0; r < RACERS; ++r) {
        if (racers[size_t(r)].get() != left[*i]) continue;
        std::ifstream in(logs[size_t(r)]);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "") << "racer " << r;
      }
      left.erase(left.begin() + std::ptrdiff_t(*i));
    }
    ASSERT_EQ(left.size(), 1u);
    const auto won = std::find_if(racers.begin(), racers.end(),
                                  [&](const auto& racer) { return racer.get() == left[0]; });
    ASSERT_NE(won, racers.end()) << "the replaced tarvo stays";
    SyncClient sync(sockets[size_t(won - racers.begin())]);
    ASSERT_TRUE(sync.Sync());
    EXPECT_TRUE(left[0]->Running());
    EXPECT_EQ(sway().Query("get_workspaces", ".[0].rect.height"),
              std::to_string(sway().Height() - DOCK_HEIGHT));
    survivor = std::move(*won);
    running = survivor.get();
  }
}

}  // namespace
}  // namespace tarvo::test
