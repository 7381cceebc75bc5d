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

  bool Tell(int shownBy, std::optional<os::Rect> rect) {
    os::Message request(os::WINDOW_REQUEST_ICON_GEOMETRY);
    if (rect) request.AddRect(os::WINDOW_FIELD_ICON_RECT, *rect);
    request.AddInt64(os::WINDOW_FIELD_SHOWN_BY, shownBy);
    const IconGeometry::Requests record{
        [this](const SurfaceRect& r) {
          sent.push_back(Name(r.surface) + " " + std::to_string(r.x) + "," + std::to_string(r.y) +
                         " " + std::to_string(r.width) + "x" + std::to_string(r.height));
        },
        [this](wl_surface* s) { sent.push_back(Name(s) + " unset"); }};
    return geometry.Take(request, Finder(), record);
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

}  // namespace
