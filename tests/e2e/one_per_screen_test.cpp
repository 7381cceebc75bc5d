// One Tarvo per screen, end to end on Xvfb under openbox: a second Tarvo refuses to start,
// --replace hands the screen over, and stop signals end Tarvo with status 0 and give the screen's
// bottom edge back to the other windows.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class OnePerScreenTest : public TarvoSessionTest {
 protected:
  // Another tarvo on the session's display, its output in `log` of the server's directory.
  std::unique_ptr<ChildProcess> StartTarvo(std::vector<std::string> args, const std::string& log) {
    args.insert(args.begin(), TARVO_BINARY);
    ChildOptions child;
    child.argv = args;
    child.env = {"DISPLAY=" + session->Server().Name()};
    child.outputPath = session->Server().Directory() + "/" + log;
    return std::make_unique<ChildProcess>(child);
  }
  std::string Log(const std::string& log) {
    return read_text(session->Server().Directory() + "/" + log);
  }
  // The height of the first desktop's work area, which the window manager computes from the
  // struts of the docks it manages; nothing while it publishes none.
  std::optional<uint32_t> WorkAreaHeight() {
    const std::optional<std::vector<uint32_t>> area = x().Property32(x().Root(), "_NET_WORKAREA");
    if (!area || area->size() < 4) return std::nullopt;
    return (*area)[3];
  }
  bool WorkAreaHeightBecomes(uint32_t height) {
    x().SelectInput(x().Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    return x().WaitUntil([&] { return WorkAreaHeight() == height; });
  }
};

TEST_F(OnePerScreenTest, SecondTarvoEndsWithStatusOneAndItsLineWhileTheFirstRunsOn) {
  ASSERT_TRUE(session);
  std::unique_ptr<ChildProcess> second = StartTarvo({}, "second.log");
  const std::optional<int> status = second->WaitExit(WATCHDOG);
  ASSERT_TRUE(status) << "the second tarvo still runs";
  EXPECT_EQ(exit_code(*status), 1);
  EXPECT_EQ(Log("second.log"),
            "tarvo: Tarvo already runs on this screen; 'tarvo --replace' takes its place\n");
  EXPECT_TRUE(session->Process().Running());
  EXPECT_TRUE(session->Sync());
  EXPECT_EQ(x().AllByClass("tarvo"), std::vector<xcb_window_t>{session->Dock()});
}

TEST_F(OnePerScreenTest, ReplaceEndsTheRunningTarvoWithStatusZeroAndLeavesOneStrip) {
  ASSERT_TRUE(session);
  const xcb_window_t old = session->Dock();
  std::unique_ptr<ChildProcess> replacing = StartTarvo({"--replace"}, "replacing.log");
  const std::optional<int> status = session->Process().WaitExit(WATCHDOG);
  ASSERT_TRUE(status) << "the replaced tarvo still runs";
  EXPECT_EQ(exit_code(*status), 0) << session->Output();
  EXPECT_EQ(session->Output(), "");

  xcb_window_t dock = XCB_WINDOW_NONE;
  x().SelectInput(x().Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  ASSERT_TRUE(x().WaitUntil([&] {
    const std::vector<xcb_window_t> docks = x().AllByClass("tarvo");
    dock = docks.size() == 1 ? docks.front() : xcb_window_t{XCB_WINDOW_NONE};
    return dock != XCB_WINDOW_NONE && dock != old && x().IsViewable(dock);
  })) << "no single new strip; the replacing tarvo said: "
      << Log("replacing.log");
  EXPECT_TRUE(x().Sync(dock));
  EXPECT_TRUE(replacing->Running());
  EXPECT_FALSE(x().RootGeometry(old));
  EXPECT_EQ(x().AllByClass("tarvo"), std::vector<xcb_window_t>{dock});
  EXPECT_TRUE(WorkAreaHeightBecomes(x().ScreenHeight() - DOCK_HEIGHT));
  EXPECT_EQ(Log("replacing.log"), "");
}

class StopSignalTest : public OnePerScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignalTest, EndsWithStatusZeroAndGivesTheBottomEdgeBack) {
  ASSERT_TRUE(session);
  const uint32_t height = static_cast<uint32_t>(x().ScreenHeight());
  ASSERT_TRUE(WorkAreaHeightBecomes(height - DOCK_HEIGHT)) << "the strut never took effect";
  session->Process().Signal(GetParam());
  const std::optional<int> status = session->Process().WaitExit(WATCHDOG);
  ASSERT_TRUE(status) << "tarvo still runs after signal " << GetParam();
  EXPECT_EQ(exit_code(*status), 0);
  EXPECT_EQ(session->Output(), "");
  EXPECT_TRUE(WorkAreaHeightBecomes(height)) << "work area height " << WorkAreaHeight().value_or(0);
  EXPECT_FALSE(x().RootGeometry(session->Dock()));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
}  // namespace tarvo::test
