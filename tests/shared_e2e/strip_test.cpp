// The strip on every kind of session: along the bottom edge of the screen, showing its gradient
// and its bottom line, with the rows it takes kept free of other windows, also after the screen
// (or output) changes its size.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "dock_colours.h"
#include "session_test.h"

namespace tarvo::test {
namespace {

using Size = std::pair<int, int>;

// The strip along the bottom of `screen`, which is `W` x `H`, with an empty row: its right part
// shows only the background.
void ExpectStripAlongTheBottom(const std::optional<Pixels>& screen, int W, int H) {
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->width, W);
  ASSERT_EQ(screen->height, H);
  for (int column : {W / 2, W - 2, W - 1}) {
    for (int y = 0; y < DOCK_HEIGHT - 1; ++y) {
      EXPECT_EQ(screen->At(column, H - DOCK_HEIGHT + y), gradient_row(y))
          << "row " << y << ", column " << column;
    }
    EXPECT_EQ(screen->At(column, H - 1), bottom_line()) << "column " << column;
  }
  // Above the strip: whatever the display server shows there, not the strip's colours.
  EXPECT_NE(screen->At(W / 2, H - DOCK_HEIGHT - 1), gradient_row(0));
}

class StripTest : public EverySessionTest<std::tuple<SessionKind, Size>> {
 protected:
  void SetUp() override {
    SessionOptions options;
    std::tie(options.width, options.height) = std::get<1>(GetParam());
    StartKind(options);
  }
};

TEST_P(StripTest, ShowsAlongTheBottomAndOtherWindowsStopAboveIt) {
  ASSERT_TRUE(session);
  const auto& [W, H] = std::get<1>(GetParam());
  ASSERT_TRUE(session->WaitStripPlaced());
  EXPECT_TRUE(session->WaitReserved(DOCK_HEIGHT));
  ExpectStripAlongTheBottom(session->Screen(), W, H);
  EXPECT_TRUE(session->Process().Running());
  EXPECT_EQ(session->Output(), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, StripTest,
                         ::testing::Combine(::testing::ValuesIn(session_kinds()),
                                            ::testing::Values(Size(1024, 768), Size(800, 600))),
                         [](const auto& info) {
                           const Size size = std::get<1>(info.param);
                           return std::get<0>(info.param).name + "_" + std::to_string(size.first) +
                                  "x" + std::to_string(size.second);
                         });

class ScreenSizeTest : public EverySessionTest<> {
 protected:
  void SetUp() override {
    SessionOptions options;
    options.width = 1280;
    options.height = 800;
    options.resizable = true;
    StartKind(options);
  }
};

TEST_P(ScreenSizeTest, StripFollowsEveryNewSize) {
  ASSERT_TRUE(session);
  if (!session->CanResize()) GTEST_SKIP() << "this display system cannot change its size";
  for (const auto& [W, H] :
       {Size(1024, 768), Size(800, 600), Size(1280, 1024), Size(1280, 960), Size(1280, 800)}) {
    ASSERT_TRUE(session->Resize(W, H));
    EXPECT_TRUE(session->WaitStripPlaced()) << W << "x" << H;
    EXPECT_TRUE(session->WaitReserved(DOCK_HEIGHT)) << W << "x" << H;
    ExpectStripAlongTheBottom(session->Screen(), W, H);
  }
  EXPECT_TRUE(session->Process().Running());
  EXPECT_EQ(session->Output(), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScreenSizeTest, ::testing::ValuesIn(session_kinds()), kind_name);

}  // namespace
}  // namespace tarvo::test
