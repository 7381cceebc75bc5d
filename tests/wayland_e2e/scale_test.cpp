// Tarvo end to end on a headless sway whose output takes scale 2: the strip's surface carries a
// buffer of scale 2 (as the protocol log shows), its exclusive zone stays 31 logical pixels, and
// every logical row of the strip is two crisp device rows of the output; a window's icon from the
// icon theme comes from the theme's 48-pixel file there, and from the 24-pixel one at scale 1
// again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dock_colours.h"
#include "icon_tree.h"
#include "screenshot.h"
#include "sway_session_test.h"

namespace tarvo::test {
namespace {

class WaylandScaleTest : public SwaySessionTest {
 protected:
  // The protocol log (WAYLAND_DEBUG) says what tarvo asked of the compositor.
  void SetUp() override {
    SessionOptions options;
    options.tarvoEnv = {"WAYLAND_DEBUG=1"};
    Start(options);
  }
};

TEST_F(WaylandScaleTest, StripFollowsItsOutputToScale2AndBack) {
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->Sync());
  EXPECT_EQ(session->Output().find("set_buffer_scale(2)"), std::string::npos);

  sway().Command("output HEADLESS-1 scale 2");
  ASSERT_TRUE(session->Sync());
  const int W = sway().Width(), H = sway().Height();
  // Sway tiles in logical pixels: the output is half as large, less the 31-row exclusive zone.
  EXPECT_EQ(sway().Query("get_workspaces", ".[0].rect | [.width, .height]"),
            "[" + std::to_string(W / 2) + "," + std::to_string(H / 2 - DOCK_HEIGHT) + "]");
  EXPECT_NE(session->Output().find("set_buffer_scale(2)"), std::string::npos)
      << "tarvo never gave its surface a buffer of scale 2";
  const std::optional<Pixels> shot = screenshot(sway(), sway().WorkDir() + "/2x.png");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->height, H);
  for (int y = 0; y < 2 * DOCK_HEIGHT; ++y) {
    const int row = y / 2;
    const uint32_t want = row < DOCK_HEIGHT - 1 ? gradient_row(row) : bottom_line();
    EXPECT_EQ(shot->At(W - 2, H - 2 * DOCK_HEIGHT + y), want) << "device row " << y;
  }

  sway().Command("output HEADLESS-1 scale 1");
  ASSERT_TRUE(session->Sync());
  EXPECT_EQ(sway().Query("get_workspaces", ".[0].rect | [.width, .height]"),
            "[" + std::to_string(W) + "," + std::to_string(H - DOCK_HEIGHT) + "]");
  EXPECT_NE(session->Output().find("set_buffer_scale(1)"), std::string::npos);
  EXPECT_TRUE(session->Process().Running());
}

// A theme with the icon of the session's first client (app_id "e2e.1") at 24 pixels, green, and
// at 48 as an SVG of a one-pixel checker; tarvo finds it through its data folders.
class WaylandIconScaleTest : public SwaySessionTest {
 protected:
  static constexpr uint32_t kGreen = 0x12AB34;
  void SetUp() override {
    tree.Write("share/icons/hicolor/index.theme",
               "[Icon Theme]\nName=hicolor\nDirectories=24x24/apps,48x48/apps\n\n"
               "[24x24/apps]\nSize=24\nType=Fixed\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
    tree.WritePng("share/icons/hicolor/24x24/apps/e2e.1.png", 24, 24, 0xFF000000 | kGreen);
    std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48' viewBox='0 0 48 48'>"
        "<rect width='48' height='48' fill='#ffffff'/>";
    for (int y = 0; y < 48; ++y) {
      for (int x = y % 2; x < 48; x += 2) {
        svg += "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y) +
               "' width='1' height='1' fill='#000000'/>";
      }
    }
    tree.Write("share/icons/hicolor/48x48/apps/e2e.1.svg", svg + "</svg>");
    SessionOptions options;
    options.tarvoEnv = {"XDG_DATA_HOME=" + tree.Path("share"),
                        "XDG_DATA_DIRS=" + tree.Path("none")};
    Start(options);
  }
  int Green(const Pixels& strip) {
    return int(std::count(strip.pixels.begin(), strip.pixels.end(), kGreen));
  }
  IconTree tree;
};

TEST_F(WaylandIconScaleTest, TheThemesIconOfTheDeviceSizeFollowsTheOutputsScale) {
  ASSERT_TRUE(session);
  auto client = session->OpenClient("Checkered");
  ASSERT_TRUE(client);
  Pixels strip = session->Strip();
  EXPECT_EQ(Green(strip), 24 * 24);
  EXPECT_EQ(strip.Checkers(48), 0);

  sway().Command("output HEADLESS-1 scale 2");
  ASSERT_TRUE(session->Sync());
  const std::optional<Pixels> shot = session->Screen();
  ASSERT_TRUE(shot);
  const int rows = 2 * DOCK_HEIGHT;
  strip = shot->Crop({0, shot->height - rows, shot->width, rows});
  EXPECT_EQ(Green(strip), 0) << "the 24-pixel icon enlarged";
  EXPECT_EQ(strip.Checkers(48), 1) << "the 48-pixel icon not drawn pixel for pixel";

  sway().Command("output HEADLESS-1 scale 1");
  ASSERT_TRUE(session->Sync());
  strip = session->Strip();
  EXPECT_EQ(Green(strip), 24 * 24);
  EXPECT_EQ(strip.Checkers(48), 0);
  EXPECT_TRUE(session->Process().Running());
}

}  // namespace
}  // namespace tarvo::test
