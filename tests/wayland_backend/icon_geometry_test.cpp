// IconGeometry: a foreign window's rectangle told relative to the surface of the strip that
// shows it, unset on the surface it was told on when another strip takes over or the last one
// withdraws it, and nothing sent for a strip that has no surface.
#include "backends/wayland/display/icon_geometry.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/message.h"
#include "platform/window_requests.h"

namespace {

using os::wayland::IconGeometry;
using os::wayland::SurfaceRect;

// Stand-ins for two strips' surfaces: only compared, never used as surfaces.
wl_surface* const kLeftSurface = reinterpret_cast<wl_surface*>(0x1000);
wl_surface* const kRightSurface = reinterpret_cast<wl_surface*>(0x2000);
constexpr int kLeftPort = 11, kRightPort = 12;

class IconGeometryTest : public testing::Test {
 protected:
  IconGeometryTest() {
    // LEFT's strip at (0, 769), RIGHT's at (1280, 569), as on a screen of two monitors.
    strips[kLeftPort] = {kLeftSurface, 0, 769};
    strips[kRightPort] = {kRightSurface, 1280, 569};
  }

  // Takes a request and tells what it changed; true when anything was sent.
  bool Tell(int shownBy, std::optional<os::Rect> rect) {
    const size_t before = sent.size();
    if (Take(shownBy, rect)) geometry.Tell(Finder(), Record());
    return sent.size() > before;
  }
  bool Take(int shownBy, std::optional<os::Rect> rect) {
    os::Message request(os::WINDOW_REQUEST_ICON_GEOMETRY);
    if (rect) request.AddRect(os::WINDOW_FIELD_ICON_RECT, *rect);
    request.AddInt64(os::WINDOW_FIELD_SHOWN_BY, shownBy);
    return geometry.Take(request);
  }
  IconGeometry::Requests Record() {
    return {[this](const SurfaceRect& r) {
              sent.push_back(Name(r.surface) + " " + std::to_string(r.x) + "," +
                             std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                             std::to_string(r.height));
            },
            [this](wl_surface* s) { sent.push_back(Name(s) + " unset"); }};
  }
  os::wayland::SurfaceFinder Finder() {
    return [this](int shownBy, const os::Rect& rect) -> std::optional<SurfaceRect> {
      const auto strip = strips.find(shownBy);
      if (strip == strips.end() || !strip->second.surface) return std::nullopt;
      return SurfaceRect{strip->second.surface, int(rect.left) - strip->second.x,
                         int(rect.top) - strip->second.y, int(rect.Width()) + 1,
                         int(rect.Height()) + 1};
    };
  }
  static std::string Name(wl_surface* s) {
    return s == kLeftSurface ? "left" : s == kRightSurface ? "right" : "?";
  }

  struct Strip {
    wl_surface* surface;
    int x, y;
  };
  std::map<int, Strip> strips;
  IconGeometry geometry;
  std::vector<std::string> sent;
};

TEST_F(IconGeometryTest, ToldOnTheStripsSurfaceAndUnsetThereWhenWithdrawn) {
  EXPECT_TRUE(Tell(kLeftPort, os::Rect(47, 770, 529, 798)));
  EXPECT_FALSE(Tell(kLeftPort, os::Rect(47, 770, 529, 798)));
  EXPECT_TRUE(Tell(kLeftPort, std::nullopt));
  EXPECT_EQ(sent, (std::vector<std::string>{"left 47,1 483x29", "left unset"}));
}

TEST_F(IconGeometryTest, AnotherStripTakingOverUnsetsTheFirstOnesSurface) {
  Tell(kLeftPort, os::Rect(47, 770, 529, 798));
  Tell(kRightPort, os::Rect(1327, 570, 2302, 598));
  // The old strip's withdrawal, arriving last, changes nothing.
  EXPECT_FALSE(Tell(kLeftPort, std::nullopt));
  EXPECT_EQ(sent,
            (std::vector<std::string>{"left 47,1 483x29", "left unset", "right 47,1 976x29"}));
}

TEST_F(IconGeometryTest, AStripWithoutASurfaceIsToldNothing) {
  strips[kLeftPort].surface = nullptr;
  EXPECT_FALSE(Tell(kLeftPort, os::Rect(47, 770, 529, 798)));
  EXPECT_FALSE(Tell(kLeftPort, std::nullopt));
  EXPECT_TRUE(sent.empty());
  // Its surface is back and it tells the window anew.
  strips[kLeftPort].surface = kLeftSurface;
  EXPECT_TRUE(Tell(kLeftPort, os::Rect(47, 770, 529, 798)));
  EXPECT_EQ(sent, std::vector<std::string>{"left 47,1 483x29"});
}

// While the connection has no room, requests are taken and told later, together: what is told
// then is where they left the window, and a strip they took it from is unset.
TEST_F(IconGeometryTest, RequestsTakenBeforeATellAreToldAsWhereTheyLeftTheWindow) {
  Tell(kLeftPort, os::Rect(47, 770, 529, 798));
  EXPECT_TRUE(Take(kLeftPort, os::Rect(100, 770, 300, 798)));
  EXPECT_TRUE(Take(kRightPort, os::Rect(1327, 570, 2302, 598)));
  EXPECT_TRUE(Take(kRightPort, os::Rect(1400, 570, 2302, 598)));
  geometry.Tell(Finder(), Record());
  EXPECT_EQ(sent,
            (std::vector<std::string>{"left 47,1 483x29", "left unset", "right 120,1 903x29"}));
}

// A button's rectangle on the screen becomes one on its strip's surface, kept on that surface,
// since KWin takes unsigned coordinates and wlroots a rectangle of no size as withdrawn.
TEST(SurfaceRect, TheButtonRelativeToItsStripAndKeptOnIt) {
  const os::wayland::FrameGeometry strip{1280, 569, 1024, 31};
  struct Case {
    const char* what;
    os::Rect button;
    SurfaceRect expected;
  } cases[] = {
      {"inside", os::Rect(1327, 570, 2302, 598), {kLeftSurface, 47, 1, 976, 29}},
      {"fractional edges",
       os::Rect(1327.5f, 570.2f, 1400.7f, 598.9f),
       {kLeftSurface, 47, 1, 74, 29}},
      {"starting left of the strip", os::Rect(1200, 570, 1299, 598), {kLeftSurface, 0, 1, 20, 29}},
      {"beyond its right end", os::Rect(2200, 560, 2400, 700), {kLeftSurface, 920, 0, 104, 31}},
      {"wholly left of it", os::Rect(0, 0, 99, 29), {kLeftSurface, 0, 0, 1, 1}},
      {"wholly right of it", os::Rect(3000, 569, 3100, 599), {kLeftSurface, 1023, 0, 1, 31}},
      {"across the whole strip", os::Rect(-5000, 0, 5000, 1000), {kLeftSurface, 0, 0, 1024, 31}},
  };
  for (const Case& c : cases) {
    const SurfaceRect r = os::wayland::surface_rect(kLeftSurface, strip, c.button);
    EXPECT_EQ(r, c.expected) << c.what << ": " << r.x << "," << r.y << " " << r.width << "x"
                             << r.height;
  }
}

}  // namespace
