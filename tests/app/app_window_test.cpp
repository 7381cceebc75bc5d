// The dock window: where it goes, what a desktop switch does, the desktop button and quitting.
#include <gtest/gtest.h>

#include <atomic>

#include "app/app_window.h"
#include "app/load_image.h"
#include "dock_fixture.h"
#include "gui/default_colors.h"
#include "platform/window_notification.h"

namespace {

struct FrameCase {
  os::IPoint screen;
  os::Rect frame;
};

class DockFrame : public DockFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(DockFrame, StripCoversTheBottom31RowsOfTheScreen) {
  driver.SetResolution(0, GetParam().screen);
  Start();
  EXPECT_EQ(driver.Frame(dock), GetParam().frame);
  EXPECT_TRUE(driver.IsVisible(dock));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DockFrame,
    ::testing::Values(FrameCase{{1024, 768}, {0, 737, 1023, 767}},
                      FrameCase{{800, 600}, {0, 569, 799, 599}},
                      FrameCase{{1920, 31}, {0, 0, 1919, 30}},
                      FrameCase{{640, 20}, {0, -11, 639, 19}}));  // too low: negative top as is

TEST_F(DockFixture, WindowIsADockOnEveryDesktop) {
  Start();
  const os::NativeWindowSettings settings = driver.Settings(dock);
  EXPECT_EQ(settings.title, "Tarvo");
  EXPECT_EQ(settings.flags, os::WND_DOCK);
  EXPECT_EQ(settings.desktopMask, os::ALL_DESKTOPS);
}

TEST_F(DockFixture, DesktopSwitchReplacesTheHandleAndMovesTheStrip) {
  driver.SetResolution(2, {800, 600});
  Start();
  AppWindow* window = TarvoApp::GetAppWindow();
  EXPECT_EQ(window->GetDesktop(), 0);

  driver.SwitchDesktop(2);
  driver.Sync();
  EXPECT_EQ(window->GetDesktop(), 2);
  EXPECT_EQ(driver.Frame(dock), os::Rect(0, 569, 799, 599));

  driver.SwitchDesktop(0);
  driver.Sync();
  EXPECT_EQ(window->GetDesktop(), 0);
  EXPECT_EQ(driver.Frame(dock), os::Rect(0, 737, 1023, 767));
  EXPECT_EQ(TarvoApp::GetAppWindow(), window);
}

// A new screen size moves the strip as a desktop switch does, on the same desktop.
TEST_F(DockFixture, ScreenSizeChangeMovesTheStrip) {
  Start();
  AppWindow* window = TarvoApp::GetAppWindow();
  for (const os::IPoint size :
       {os::IPoint(1280, 800), os::IPoint(800, 600), os::IPoint(1024, 768)}) {
    driver.ChangeResolution(size);
    driver.Sync();
    EXPECT_EQ(driver.Frame(dock),
              os::Rect(0, float(size.y - 31), float(size.x - 1), float(size.y - 1)))
        << size.x << "x" << size.y;
    EXPECT_EQ(window->GetDesktop(), 0);
  }
}

// The row follows the desktop that is active after the switch: a window of desktop 1 only
// appears once desktop 1 is active, and goes again on the way back.
TEST_F(DockFixture, DesktopSwitchRebuildsTheRow) {
  Start();
  os::RegistryEntry client;
  client.id = "w1";
  client.title = "Only on desktop one";
  client.desktopMask = 1 << 1;
  ASSERT_EQ(driver.RegisterWindow(client), 0);
  driver.Sync();
  const os::Point rowPoint(600, 15);  // in the window row, left half of a lone button
  const os::Color32_s empty = driver.Pixel(dock, int(rowPoint.x), int(rowPoint.y));

  driver.SwitchDesktop(1);
  driver.Sync();
  EXPECT_NE(driver.Pixel(dock, int(rowPoint.x), int(rowPoint.y)), empty);

  driver.SwitchDesktop(0);
  driver.Sync();
  EXPECT_EQ(driver.Pixel(dock, int(rowPoint.x), int(rowPoint.y)), empty);
}

TEST_F(DockFixture, GradientShowsAroundTheControlsAndAlongAnEmptyRow) {
  os::set_default_color(2, {100, 100, 100, 255});
  os::set_default_color(4, {200, 200, 200, 255});
  Start();
  for (int x : {500, 1023}) {  // the empty window row and the right end of the strip
    EXPECT_EQ(driver.Pixel(dock, x, 0), os::Color32_s(255, 0, 0));
    EXPECT_EQ(driver.Pixel(dock, x, 10), os::Color32_s(225, 50, 50));
    EXPECT_EQ(driver.Pixel(dock, x, 29), os::Color32_s(168, 145, 145));
    EXPECT_EQ(driver.Pixel(dock, x, 30), os::Color32_s(113, 113, 113));
  }
}

TEST_F(DockFixture, DesktopButtonMinimizesAllWindows) {
  Start();
  os::RegistryEntry client;
  client.id = "w1";
  client.desktopMask = 1;
  ASSERT_EQ(driver.RegisterWindow(client), 0);
  driver.Sync();

  driver.Click(DockPoint(8, 15));
  driver.Sync();
  EXPECT_EQ(driver.MinimizeAllCount(), 1);
  ASSERT_TRUE(driver.Client("w1").has_value());
  EXPECT_TRUE(driver.Client("w1")->minimized);

  driver.Click(DockPoint(600, 15));  // the window row does not minimize
  driver.Sync();
  EXPECT_EQ(driver.MinimizeAllCount(), 1);
}

TEST_F(DockFixture, AnyMessageWithCodeZeroMinimizesAll) {
  Start();
  TarvoApp::GetAppWindow()->PostMessage(0);
  driver.Sync();
  EXPECT_EQ(driver.MinimizeAllCount(), 1);
}

TEST_F(DockFixture, WithoutARegistrarTheWindowIsStillBuiltAndSubscribed) {
  driver.SetRegistrar(false);
  Start();
  EXPECT_EQ(driver.Frame(dock), os::Rect(0, 737, 1023, 767));
  const os::Color32_s empty = driver.Pixel(dock, 600, 15);
  os::RegistryEntry client;
  client.id = "w1";
  client.title = "A window";
  client.desktopMask = 1;
  ASSERT_EQ(driver.RegisterWindow(client), 0);
  driver.Sync();
  EXPECT_NE(driver.Pixel(dock, 600, 15), empty);
}

// Counts the quit requests that reach the application.
class CountingApp : public TarvoApp {
 public:
  bool OkToQuit() override {
    ++quitRequests;
    return true;
  }
  static std::atomic<int> quitRequests;
};
std::atomic<int> CountingApp::quitRequests{0};

TEST_F(DockFixture, CloseRequestPostsExactlyOneQuitRequest) {
  Start<CountingApp>();
  EXPECT_EQ(CountingApp::quitRequests, 0);
  Stop();  // returns once the application's loop has ended
  EXPECT_EQ(CountingApp::quitRequests, 1);
  EXPECT_FALSE(Running());
  EXPECT_NE(driver.RequestClose(dock), 0);  // the window is gone with its port
}

TEST(DesktopIcon, IsReadFromTheExecutablesOwnResources) {
  std::unique_ptr<os::BitmapImage> icon(LoadImage("desktop.png", 1.0));
  ASSERT_TRUE(icon->IsValid());
  EXPECT_EQ(icon->GetSize(), os::Point(22, 22));
  const os::Bitmap* bitmap = icon->LockBitmap();
  ASSERT_NE(bitmap, nullptr);
  const uint8_t* pixels = bitmap->LockRaster();
  // The middle of the panel is opaque; the very corner lies outside its curve.
  const int stride = bitmap->GetBytesPerRow();
  EXPECT_EQ(pixels[11 * stride + 11 * 4 + 3], 255);
  EXPECT_LT(pixels[0 * stride + 0 * 4 + 3], 255);
}

// Of the pictures at two and three times the pixels, the one the scale draws comes along (the
// smallest that covers the device pixels, else the largest), and after a change of the scale
// the one of the new scale in its place.
TEST(DesktopIcon, BringsThePictureOfItsScaleAtTwoOrThreeTimesThePixels) {
  const struct {
    double scale;
    std::vector<os::IPoint> finer;
  } cases[] = {{1.0, {}},          {1.25, {{44, 44}}}, {2.0, {{44, 44}}},
               {2.05, {{66, 66}}}, {3.0, {{66, 66}}},  {4.0, {{66, 66}}}};
  const auto finer = [](os::BitmapImage& icon) {
    std::vector<os::IPoint> sizes;
    for (const auto& picture : icon.LockBitmap()->GetFiner()) sizes.push_back(picture->GetSize());
    return sizes;
  };
  for (const auto& c : cases) {
    std::unique_ptr<os::BitmapImage> icon(LoadImage("desktop.png", c.scale));
    ASSERT_TRUE(icon->IsValid());
    EXPECT_EQ(icon->GetSize(), os::Point(22, 22)) << c.scale;
    EXPECT_EQ(finer(*icon), c.finer) << "loaded at " << c.scale;
    for (const auto& to : cases) {
      LoadFinerPicture(*icon, "desktop.png", to.scale);
      EXPECT_EQ(finer(*icon), to.finer) << "loaded at " << c.scale << ", then at " << to.scale;
    }
  }
}

TEST(DesktopIcon, AnUnknownNameGivesAnEmptyImage) {
  std::unique_ptr<os::BitmapImage> icon(LoadImage("no-such-icon.png", 2.0));
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->IsValid());
  EXPECT_EQ(icon->GetSize(), os::Point(0, 0));
}

}  // namespace
