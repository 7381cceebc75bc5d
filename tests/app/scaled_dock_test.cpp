// The dock at device scales 1.5 and 2 on the headless display, against the same dock at scale 1:
// the strip, a window button (frame, icon, title) and its menu, pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "app/app_window.h"
#include "app/load_image.h"
#include "backends/registry/shared_icon.h"
#include "buttons/window_button.h"
#include "core/device_scale.h"
#include "display/display.h"
#include "dock_fixture.h"
#include "images/icon_pixels.h"
#include "pixels.h"
#include "platform/window_notification.h"

namespace {

using os::DeviceScale;
using os::headless::Pixmap;

struct ScaleCase {
  double scale;
  int stripRows;  // device rows of the 31-row strip
  friend void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.scale; }
};

// Where dark ink lies in a rectangle of device pixels.
struct Ink {
  int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
  int Height() const { return bottom - top + 1; }
  float Middle() const { return (top + bottom) / 2.0f; }
};

Ink DarkInk(const Pixmap& image, int x0, int y0, int x1, int y1) {
  Ink ink;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const os::Color32_s c = image.At(x, y);
      if (c.red + c.green + c.blue >= 3 * 80) continue;
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
  }
  return ink;
}

int CountOf(const Pixmap& image, os::Color32_s colour) {
  return static_cast<int>(std::count(image.pixels.begin(), image.pixels.end(), colour.Pack()));
}

class ScaledDockTest : public DockFixture, public ::testing::WithParamInterface<ScaleCase> {
 protected:
  // Tarvo at scale 1 with one window of a 24 x 24 red icon.
  void StartWithOneWindow() {
    Start();
    os::RegistryEntry entry;
    entry.id = "w1";
    entry.title = "Terminal";
    entry.iconHandle = driver.MakeIcon(24, 24, kRed);
    ASSERT_EQ(driver.RegisterWindow(entry), os::OK);
    driver.Sync();
    button = FirstButton();
    ASSERT_NE(button, nullptr);
    frame = button->ConvertToWindow(button->GetBounds());
  }
  WindowButton* FirstButton() const {
    for (float x = 0.0f; x < 400.0f; x += 1.0f) {
      os::View* view = TarvoApp::GetAppWindow()->FindView(os::Point(x, 15.0f));
      if (auto* found = dynamic_cast<WindowButton*>(view)) return found;
    }
    return nullptr;
  }
  // Opens the button's menu with a right click and returns its popup.
  os::NativeWindowId OpenMenu() {
    const os::Point middle((frame.left + frame.right) / 2.0f, (frame.top + frame.bottom) / 2.0f);
    driver.Click(DockPoint(middle.x, middle.y), os::MOUSE_BUTTON_RIGHT);
    driver.Sync();
    for (os::NativeWindowId id : driver.Screen().Windows()) {
      if (driver.Settings(id).popup && driver.IsVisible(id)) return id;
    }
    return 0;
  }
  void CloseMenu() {
    driver.Key(os::KEY_ESCAPE);
    driver.Sync();
  }

  static constexpr os::Color32_s kRed{230, 40, 30, 255};
  WindowButton* button = nullptr;
  os::Rect frame;  // of the button, in the dock window
};

// Every device pixel of a logical rectangle shows its logical pixel of the reference.
void ExpectCellsMatch(const Pixmap& scaled, const Pixmap& reference, const DeviceScale& scale,
                      int left, int top, int right, int bottom) {
  int mismatches = 0;
  for (int y = scale.Edge(top); y < scale.Edge(bottom + 1); ++y) {
    for (int x = scale.Edge(left); x < scale.Edge(right + 1); ++x) {
      if (!(scaled.At(x, y) ==
            reference.At(scale.ToLogical(int64_t{x}), scale.ToLogical(int64_t{y})))) {
        ++mismatches;
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "in (" << left << ", " << top << ", " << right << ", " << bottom
                           << ")";
}

// The two rings of a frame on a logical rectangle, read inwards from each edge at the middle:
// every ring is LineWidth() device pixels of the colour its logical ring has at scale 1, the
// inside follows.
// `r` is the frame's rectangle at the scale, `ref` at scale 1 (the same one for views whose size
// does not depend on their text).
void ExpectCrispFrame(const Pixmap& scaled, const Pixmap& reference, const DeviceScale& scale,
                      const os::Rect& r, const os::Rect& ref) {
  const int left = int(r.left), top = int(r.top), right = int(r.right), bottom = int(r.bottom);
  const int refLeft = int(ref.left), refTop = int(ref.top), refRight = int(ref.right),
            refBottom = int(ref.bottom);
  const int refMidX = (refLeft + refRight) / 2, refMidY = (refTop + refBottom) / 2;
  const int width = scale.LineWidth();
  const int deviceMidX = scale.Edge((left + right) / 2),
            deviceMidY = scale.Edge((top + bottom) / 2);
  for (int i = 0; i < 2 * width + 1; ++i) {
    const int ring = std::min(i / width, 2);
    EXPECT_EQ(scaled.At(deviceMidX, scale.Edge(top) + i), reference.At(refMidX, refTop + ring))
        << "top edge, device row " << i;
    EXPECT_EQ(scaled.At(deviceMidX, scale.Edge(bottom + 1) - 1 - i),
              reference.At(refMidX, refBottom - ring))
        << "bottom edge, device row " << i;
    EXPECT_EQ(scaled.At(scale.Edge(left) + i, deviceMidY), reference.At(refLeft + ring, refMidY))
        << "left edge, device column " << i;
    EXPECT_EQ(scaled.At(scale.Edge(right + 1) - 1 - i, deviceMidY),
              reference.At(refRight - ring, refMidY))
        << "right edge, device column " << i;
  }
}

TEST_P(ScaledDockTest, StripTakesItsDeviceRowsAndEachOneShowsItsLogicalRow) {
  StartWithOneWindow();
  const Pixmap reference = driver.Pixels(dock);
  ASSERT_EQ(reference.height, 31);
  const DeviceScale scale(GetParam().scale);

  driver.SetScale(GetParam().scale);
  driver.Sync();
  const Pixmap scaled = driver.Pixels(dock);
  EXPECT_EQ(scaled.height, GetParam().stripRows);
  EXPECT_EQ(scaled.width, scale.Edge(1024));
  // Geometry stays logical: the frame is the one of scale 1.
  EXPECT_EQ(driver.Frame(dock), os::Rect(0, 737, 1023, 767));
  EXPECT_EQ(TarvoApp::GetAppWindow()->GetBounds(), os::Rect(0, 0, 1023, 30));
  // Right of the row there is only the gradient and the bottom line.
  ExpectCellsMatch(scaled, reference, scale, int(frame.right) + 20, 0, 1023, 30);
}

TEST_P(ScaledDockTest, ButtonFrameIsCrispAndIconAndTitleAreDrawnAtDeviceSize) {
  StartWithOneWindow();
  const Pixmap reference = driver.Pixels(dock);
  const DeviceScale scale(GetParam().scale);
  driver.SetScale(GetParam().scale);
  driver.Sync();
  const Pixmap scaled = driver.Pixels(dock);

  ExpectCrispFrame(scaled, reference, scale, frame, frame);
  // The 24 x 24 icon covers exactly its device pixels, none of them blurred into the face.
  EXPECT_EQ(CountOf(reference, kRed), 24 * 24);
  EXPECT_EQ(CountOf(scaled, kRed), scale.Edge(24) * scale.Edge(24));

  // The title is laid out at the device resolution: its ink is as many times as high as at
  // scale 1 (give or take the rounding of a pixel on each side) and still centred.
  const int titleLeft = int(frame.left) + 3 + 24 + 9;
  const Ink small = DarkInk(reference, titleLeft, int(frame.top) + 2, int(frame.right) - 3,
                            int(frame.bottom) - 2);
  const Ink large =
      DarkInk(scaled, scale.Edge(titleLeft), scale.Edge(int(frame.top) + 2),
              scale.Edge(int(frame.right) - 2) - 1, scale.Edge(int(frame.bottom) - 1) - 1);
  ASSERT_GT(small.Height(), 4);
  EXPECT_NEAR(large.Height(), small.Height() * GetParam().scale, 2.0);
  const float buttonMiddle =
      (scale.Edge(int(frame.top)) + scale.Edge(int(frame.bottom) + 1)) / 2.0f;
  const float smallOffset = small.Middle() - (frame.top + frame.bottom + 1.0f) / 2.0f;
  EXPECT_NEAR(large.Middle() - buttonMiddle, smallOffset * GetParam().scale, 1.5);
}

TEST_P(ScaledDockTest, MenuTakesTheScaleOfTheStripItOpensFrom) {
  StartWithOneWindow();
  const os::NativeWindowId first = OpenMenu();
  ASSERT_NE(first, 0u);
  const Pixmap reference = driver.Pixels(first);
  const os::Rect logical = driver.Frame(first);
  CloseMenu();

  const DeviceScale scale(GetParam().scale);
  driver.SetScale(GetParam().scale);
  driver.Sync();
  const os::NativeWindowId menu = OpenMenu();
  ASSERT_NE(menu, 0u);
  const os::Rect frameNow = driver.Frame(menu);
  const Pixmap scaled = driver.Pixels(menu);
  EXPECT_EQ(scaled.width, scale.Edge(int(frameNow.right - frameNow.left) + 1));
  EXPECT_EQ(scaled.height, scale.Edge(int(frameNow.bottom - frameNow.top) + 1));
  // Measured at the device resolution, the items may need a pixel more or less than at 1.
  EXPECT_NEAR(frameNow.bottom - frameNow.top, logical.bottom - logical.top, 2.0f);
  ExpectCrispFrame(scaled, reference, scale, frameNow.Bounds(), logical.Bounds());
  const Ink small = DarkInk(reference, 0, 0, reference.width - 1, reference.height - 1);
  const Ink large = DarkInk(scaled, 0, 0, scaled.width - 1, scaled.height - 1);
  EXPECT_NEAR(large.Height(), small.Height() * GetParam().scale, 3.0);
  CloseMenu();
}

// An icon that comes with finer pictures is drawn from the one nearest the device pixels it
// covers: exactly that one where it fits, else a larger one brought down, never the 24 x 24 one
// enlarged.
struct IconCase {
  double scale;
  std::vector<os::headless::Driver::Finer> finer;
  os::Color32_s shown;
};

class ScaledIconTest : public DockFixture, public ::testing::WithParamInterface<IconCase> {};

constexpr os::Color32_s kBase{230, 40, 30, 255};
constexpr os::Color32_s kAt36{20, 40, 230, 255};
constexpr os::Color32_s kAt48{20, 200, 40, 255};

TEST_P(ScaledIconTest, IconIsDrawnFromTheNearestPicture) {
  const IconCase& c = GetParam();
  driver.SetScale(c.scale);
  Start();
  os::RegistryEntry entry;
  entry.id = "w1";
  entry.title = "Terminal";
  entry.iconHandle = driver.MakeIcon(24, 24, kBase, c.finer);
  ASSERT_EQ(driver.RegisterWindow(entry), os::OK);
  driver.Sync();
  const DeviceScale scale(c.scale);
  const Pixmap image = driver.Pixels(dock);
  EXPECT_EQ(CountOf(image, c.shown), scale.Edge(24) * scale.Edge(24));
  for (const os::Color32_s other : {kBase, kAt36, kAt48}) {
    if (!(other == c.shown)) {
      EXPECT_EQ(CountOf(image, other), 0);
    }
  }
  // A minimized window's paler icon comes from the same picture.
  entry.minimized = true;
  ASSERT_EQ(driver.UpdateWindow(entry), os::OK);
  driver.Sync();
  EXPECT_EQ(CountOf(driver.Pixels(dock), c.shown), 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ScaledIconTest,
                         ::testing::Values(IconCase{1.0, {{36, kAt36}, {48, kAt48}}, kBase},
                                           IconCase{1.5, {{36, kAt36}, {48, kAt48}}, kAt36},
                                           IconCase{1.5, {{48, kAt48}}, kAt48},
                                           IconCase{2.0, {{48, kAt48}, {36, kAt36}}, kAt48},
                                           IconCase{2.0, {}, kBase}));

// An icon as a backend's registry shares it (a 24 x 24 picture with a finer 48 x 48 one of a
// one-pixel checker): at scale 2 the button shows the checker pixel for pixel, which no
// enlarged 24 x 24 picture could; at 1.5 the checker brought down, never the small picture.
constexpr os::Color32_s kSmall{18, 171, 52, 255};

class SharedIconTest : public DockFixture, public ::testing::WithParamInterface<double> {};

TEST_P(SharedIconTest, TheFinerRecordIsDrawnAtDeviceResolution) {
  driver.SetScale(GetParam());
  Start();
  constexpr int kSide = 48;
  auto checker = std::make_shared<os::IconPixels>();
  checker->width = checker->height = kSide;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x)
      checker->pixels.push_back((x + y) % 2 ? 0xffffffffu : 0xff000000u);
  }
  const os::IconPixels icon{os::WINDOW_ICON_SIDE,
                            os::WINDOW_ICON_SIDE,
                            std::vector<uint32_t>(24 * 24, kSmall.Pack()),
                            {checker}};
  const os::registry::SharedIcon shared(icon);
  os::RegistryEntry entry;
  entry.id = "w1";
  entry.title = "Terminal";
  entry.iconHandle = shared.Handle();
  ASSERT_EQ(driver.RegisterWindow(entry), os::OK);
  driver.Sync();
  const Pixmap image = driver.Pixels(dock);
  EXPECT_EQ(CountOf(image, kSmall), GetParam() == 1.0 ? 24 * 24 : 0);
  tarvo::test::Pixels seen{image.width, image.height, {}};
  for (const uint32_t p : image.pixels) seen.pixels.push_back(p & 0xFFFFFF);
  EXPECT_EQ(seen.Checkers(kSide), GetParam() == 2.0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, SharedIconTest, ::testing::Values(1.0, 1.5, 2.0));

// The desktop button at scales 2 and 3 shows the resource's picture of 44 and 66 pixels as it is:
// every opaque pixel of it lands on the strip unchanged, which no enlarged 22 x 22 picture could;
// so it does when the scale changes once the strip is shown.
struct DesktopButtonCase {
  int scale;
  bool changedAfterStart;
  friend void PrintTo(const DesktopButtonCase& c, std::ostream* out) {
    *out << c.scale << (c.changedAfterStart ? " after the start" : " from the start");
  }
};

class DesktopButtonTest : public DockFixture,
                          public ::testing::WithParamInterface<DesktopButtonCase> {};

TEST_P(DesktopButtonTest, ItsPictureOfTheScaleIsDrawnPixelForPixel) {
  const int scale = GetParam().scale;
  if (!GetParam().changedAfterStart) driver.SetScale(scale);
  Start();
  if (GetParam().changedAfterStart) {
    driver.SetScale(scale);
    driver.Sync();
  }
  std::unique_ptr<os::BitmapImage> icon(LoadImage("desktop.png", scale));
  const os::Bitmap& picture = icon->LockBitmap()->Nearest(22 * scale, 22 * scale);
  const os::IPoint side = picture.GetSize();
  ASSERT_EQ(side, os::IPoint(22 * scale, 22 * scale));
  const auto* pixels = reinterpret_cast<const uint32_t*>(picture.LockRaster());
  const int stride = picture.GetBytesPerRow() / 4;
  const Pixmap image = driver.Pixels(dock);
  int places = 0;
  for (int top = 0; top + side.y <= image.height; ++top) {
    for (int left = 0; left + side.x <= 40 * scale; ++left) {
      bool same = true;
      for (int y = 0; y < side.y && same; ++y) {
        for (int x = 0; x < side.x && same; ++x) {
          const uint32_t p = pixels[y * stride + x];
          same = (p >> 24) != 0xff || image.At(left + x, top + y).Pack() == p;
        }
      }
      places += same;
    }
  }
  EXPECT_EQ(places, 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, DesktopButtonTest,
                         ::testing::Values(DesktopButtonCase{2, false}, DesktopButtonCase{3, false},
                                           DesktopButtonCase{2, true}, DesktopButtonCase{3, true}));

INSTANTIATE_TEST_SUITE_P(Scales, ScaledDockTest,
                         ::testing::Values(ScaleCase{1.5, 47}, ScaleCase{2.0, 62}));

}  // namespace
