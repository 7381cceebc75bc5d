// Tarvo built without its icon resource: the dock is still built and the desktop button, holding
// an empty image, paints nothing over the gradient but still minimizes all windows.
#include <gtest/gtest.h>

#include "app/load_image.h"
#include "dock_fixture.h"
#include "gui/default_colors.h"

namespace {

TEST_F(DockFixture, MissingIconStillBuildsTheWindowWithAnEmptyButton) {
  os::set_default_color(2, {100, 100, 100, 255});
  os::set_default_color(4, {200, 200, 200, 255});
  std::unique_ptr<os::BitmapImage> icon(LoadImage("desktop.png", 2.0));
  EXPECT_FALSE(icon->IsValid());

  Start();
  EXPECT_EQ(driver.Frame(dock), os::Rect(0, 737, 1023, 767));
  EXPECT_EQ(driver.Pixel(dock, 4, 15), os::Color32_s(210, 75, 75));  // row 15 of the gradient

  driver.Click(DockPoint(4, 15));
  driver.Sync();
  EXPECT_EQ(driver.MinimizeAllCount(), 1);
}

}  // namespace
