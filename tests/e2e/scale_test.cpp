// Tarvo end to end at the scale of the X resources: `xrdb -merge` of an Xft.dpi before tarvo
// starts, or while it runs, makes the strip as many device pixels high as its 31 logical rows
// take and its strut reserve them, on a screen whose device size is the scale times 1024 x 768;
// a window's icon is drawn from the _NET_WM_ICON record that suits the device pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "capture.h"
#include "child_process.h"
#include "pixels.h"
#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

// Merges `resources` into the display's X resources with the real xrdb, as a desktop's
// settings daemon or a user's ~/.Xresources does; true when xrdb succeeded.
bool XrdbMerge(const std::string& display, const std::string& resources) {
  char path[] = "/tmp/tarvo-xrdb-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  std::ofstream(path) << resources;
  ChildOptions options;
  options.argv = {"xrdb", "-nocpp", "-merge", path};
  options.env = {"DISPLAY=" + display};
  ChildProcess xrdb(options);
  const std::optional<int> status = xrdb.WaitExit(std::chrono::seconds(30));
  unlink(path);
  return status && exit_code(*status) == 0;
}

// Device rows of the strip at a scale, and the strip's place on a screen of that many device
// pixels per logical one.
struct ScaledStrip {
  int rows;
  int screenWidth, screenHeight;
  std::vector<uint32_t> Strut() const {
    return {0, 0, 0, uint32_t(rows), 0, 0, 0, 0, 0, 0, 0, uint32_t(screenWidth - 1)};
  }
};

constexpr ScaledStrip kAt2{62, 2048, 1536};
constexpr ScaledStrip kAt15{47, 1536, 1152};

class ScaleTest : public TarvoSessionTest {
 protected:
  void SetUp() override {}
  // A session on a screen of `screen`'s device size, whose dock the test client watches.
  void StartOn(const ScaledStrip& screen, const std::function<void(X11Session&)>& beforeTarvo = {},
               const std::vector<std::string>& env = {}) {
    Start(XServerOptions{screen.screenWidth, screen.screenHeight}, beforeTarvo, env);
    if (!session) return;
    x().SelectInput(session->Dock(),
                    XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
  }

  // Waits until the dock lies along the bottom of the screen `rows` device pixels high and
  // reserves them.
  bool StripIs(const ScaledStrip& s) {
    const xcb_window_t dock = session->Dock();
    const Geometry frame{0, s.screenHeight - s.rows, s.screenWidth, s.rows};
    const bool followed = x().WaitUntil([&] {
      return x().RootGeometry(dock) == frame &&
             x().Property32(dock, "_NET_WM_STRUT_PARTIAL") == s.Strut();
    });
    const auto g = x().RootGeometry(dock);
    EXPECT_TRUE(followed) << "the dock at y " << (g ? g->y : -1) << ", " << (g ? g->height : -1)
                          << " high; want " << s.rows << " rows";
    return followed;
  }
  // Every device row of the strip shows its logical row's colour at its left end, right of the
  // desktop button and separator and left of any window button.
  void ExpectRowsScaled(const ScaledStrip& s, double scale) {
    ASSERT_TRUE(session->Sync());
    const std::optional<Capture> strip =
        capture(x().get(), x().Root(), 0, s.screenHeight - s.rows, s.screenWidth, s.rows);
    ASSERT_TRUE(strip);
    const int column = s.screenWidth - 2;
    for (int y = 0; y < s.rows; ++y) {
      // The logical row whose device rows, from floor(n * scale + 0.5) on, hold y.
      int logical = 0;
      while (int(std::floor((logical + 1) * scale + 0.5)) <= y) ++logical;
      const uint32_t want = logical < DOCK_HEIGHT - 1 ? gradient_row(logical) : bottom_line();
      EXPECT_EQ(strip->At(column, y) & 0xFFFFFF, want) << "device row " << y;
    }
  }
};

struct DpiCase {
  const char* resources;
  double scale;
  ScaledStrip strip;
};

class ScaleAtStart : public ScaleTest, public ::testing::WithParamInterface<DpiCase> {};

// At 1.5 every logical row still lands on whole device pixels: rows of two and of one.
TEST_P(ScaleAtStart, XftDpiBeforeTheStartSetsTheStripsDeviceRows) {
  const DpiCase& c = GetParam();
  StartOn(c.strip, [&c](X11Session& s) { ASSERT_TRUE(XrdbMerge(s.Server().Name(), c.resources)); });
  ASSERT_TRUE(session);
  EXPECT_TRUE(StripIs(c.strip));
  ExpectRowsScaled(c.strip, c.scale);
  EXPECT_TRUE(session->Process().Running()) << session->Output();
}

INSTANTIATE_TEST_SUITE_P(Dpis, ScaleAtStart,
                         ::testing::Values(DpiCase{"Xft.dpi: 192\n", 2.0, kAt2},
                                           DpiCase{"Xft.dpi: 144\n", 1.5, kAt15}));

TEST_F(ScaleTest, AChangeOfXftDpiWhileRunningIsFollowed) {
  StartOn(kAt2);
  ASSERT_TRUE(session);
  EXPECT_TRUE(StripIs({DOCK_HEIGHT, kAt2.screenWidth, kAt2.screenHeight}));

  ASSERT_TRUE(XrdbMerge(session->Server().Name(), "Xft.dpi: 192\n"));
  EXPECT_TRUE(StripIs(kAt2));
  ExpectRowsScaled(kAt2, 2.0);

  ASSERT_TRUE(XrdbMerge(session->Server().Name(), "Xft.dpi: 96\n"));
  EXPECT_TRUE(StripIs({DOCK_HEIGHT, kAt2.screenWidth, kAt2.screenHeight}));
  ExpectRowsScaled({DOCK_HEIGHT, kAt2.screenWidth, kAt2.screenHeight}, 1.0);
  EXPECT_TRUE(session->Process().Running()) << session->Output();
}

// The strip's device pixels (in 0xRRGGBB) once tarvo has caught up.
Pixels strip_pixels(X11Session& session, const ScaledStrip& s) {
  EXPECT_TRUE(session.Sync());
  std::optional<Capture> strip = capture(session.X().get(), session.X().Root(), 0,
                                         s.screenHeight - s.rows, s.screenWidth, s.rows);
  EXPECT_TRUE(strip);
  if (!strip) return {};
  for (uint32_t& p : strip->pixels) p &= 0xFFFFFF;
  return Pixels{strip->width, strip->height, std::move(strip->pixels)};
}

// The 24-pixel record's colour, which nothing else in the strip has.
constexpr uint32_t kGreen = 0x12AB34, kBlack = 0x000000, kWhite = 0xFFFFFF;

TEST_F(ScaleTest, IconsComeFromTheRecordOfTheDevicePixelsAndFollowTheScale) {
  StartOn(kAt2);
  ASSERT_TRUE(session);
  // A green record for 24 pixels and a one-pixel checker of 48.
  std::vector<uint32_t> icon{24, 24};
  icon.resize(icon.size() + 24 * 24, 0xFF000000 | kGreen);
  icon.insert(icon.end(), {48, 48});
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) icon.push_back(0xFF000000 | ((x + y) % 2 ? kWhite : kBlack));
  }
  x().SelectInput(x().Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
  const xcb_window_t client = x().CreateClient(
      "checkered", {100, 100, 300, 200}, {}, std::nullopt,
      [&](xcb_window_t w) { x().SetProperty32(w, "_NET_WM_ICON", XCB_ATOM_CARDINAL, icon); });
  ASSERT_TRUE(x().WaitUntil([&] {
    const auto list = x().Property32(x().Root(), "_NET_CLIENT_LIST");
    return list && std::find(list->begin(), list->end(), client) != list->end();
  }));
  const ScaledStrip at1{DOCK_HEIGHT, kAt2.screenWidth, kAt2.screenHeight};
  const ScaledStrip at15{47, kAt2.screenWidth, kAt2.screenHeight};
  struct Step {
    const char* dpi;
    ScaledStrip strip;
    int green;     // pixels of the 24-pixel record
    int checkers;  // 48-pixel checkers, pixel for pixel
  } steps[] = {
      {nullptr, at1, 24 * 24, 0}, {"192", kAt2, 0, 1},
      {"144", at15, 0, 0},  // the 48 record brought down to 36, not the 24 one enlarged
      {"96", at1, 24 * 24, 0},    {"192", kAt2, 0, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.dpi ? step.dpi : "at the start");
    if (step.dpi) {
      ASSERT_TRUE(XrdbMerge(session->Server().Name(), std::string("Xft.dpi: ") + step.dpi + "\n"));
    }
    ASSERT_TRUE(StripIs(step.strip));
    const Pixels strip = strip_pixels(*session, step.strip);
    EXPECT_EQ(std::count(strip.pixels.begin(), strip.pixels.end(), kGreen), step.green);
    EXPECT_EQ(strip.Checkers(48), step.checkers);
  }
  EXPECT_TRUE(session->Process().Running()) << session->Output();
}

TEST_F(ScaleTest, TheToolkitsVariableOverridesTheResources) {
  StartOn(kAt2, [](X11Session& s) { ASSERT_TRUE(XrdbMerge(s.Server().Name(), "Xft.dpi: 144\n")); },
          {"OS_DISPLAY_SCALE=2"});
  ASSERT_TRUE(session);
  EXPECT_TRUE(StripIs(kAt2));
  ASSERT_TRUE(XrdbMerge(session->Server().Name(), "Xft.dpi: 96\n"));
  ASSERT_TRUE(session->Sync());
  EXPECT_TRUE(StripIs(kAt2)) << "the resources overrode the variable";
}

}  // namespace
}  // namespace tarvo::test
