// The X screen's scale: Xft.dpi read from a resource database, and the logical screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backends/x11/display/screen_scale.h"

namespace os::x11 {
namespace {

TEST(ScreenScale, XftDpiIsTheLastWellFormedLine) {
  struct Case {
    std::string resources;
    std::optional<double> dpi;
  } const cases[] = {
      {"Xft.dpi:\t192\n", 192.0},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144.0},
      {"Xft.dpi: 96\nXft.dpi: 120", 120.0},  // the last one wins, no final newline needed
      {"  Xft.dpi  :  168.5  \r\n", 168.5},
      {"Xft.dpi:\tlots\n", std::nullopt},
      {"Xft.dpi:\t-10\n", std::nullopt},
      {"Xft.dpi:\t192dpi\n", std::nullopt},
      {"Xft.dpis:\t192\n*dpi:\t192\n", std::nullopt},
      {"", std::nullopt},
      {std::string(100000, ':'), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenScale::XftDpi(c.resources), c.dpi) << c.resources;
}

TEST(ScreenScale, FollowsTheResourcesAndSaysWhenTheScaleChanged) {
  ScreenScale scale;
  ASSERT_FALSE(scale.Forced()) << "OS_DISPLAY_SCALE is set for the test";
  EXPECT_EQ(scale.Get().Factor(), 1.0);
  EXPECT_TRUE(scale.FromResources(std::string("Xft.dpi: 192\n")));
  EXPECT_EQ(scale.Get().Factor(), 2.0);
  EXPECT_EQ(scale.Logical(IPoint(2048, 1536)), IPoint(1024, 768));
  EXPECT_FALSE(scale.FromResources(std::string("Xft.dpi: 192\nXft.rgba: rgb\n")));
  EXPECT_TRUE(scale.FromResources(std::string("Xft.dpi: 144\n")));
  EXPECT_EQ(scale.Logical(IPoint(1366, 768)), IPoint(910, 512));
  // Below 96 dpi there is no smaller scale; without resources the scale is 1 again.
  EXPECT_TRUE(scale.FromResources(std::string("Xft.dpi: 72\n")));
  EXPECT_EQ(scale.Get().Factor(), 1.0);
  EXPECT_TRUE(scale.FromResources(std::string("Xft.dpi: 192\n")));
  EXPECT_TRUE(scale.FromResources(std::nullopt));
  EXPECT_EQ(scale.Get().Factor(), 1.0);
}

}  // namespace
}  // namespace os::x11
