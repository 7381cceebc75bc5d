// os::Desktop against the headless display: which desktop a handle designates and its resolution.
#include "platform/desktop.h"

#include <gtest/gtest.h>

#include "backends/headless/driver.h"

namespace {

using os::IPoint;

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override { driver.Install(); }
  os::headless::Driver driver;
};

TEST_F(DesktopTest, HandleDesignatesTheDesktopChosenWhenItWasMade) {
  struct Case {
    int current;  // the display's current desktop when the handle is made
    int asked;
    int designated;
  };
  const Case cases[] = {
      {0, os::ACTIVE_DESKTOP, 0},
      {2, os::ACTIVE_DESKTOP, 2},
      {3, 1, 1},
      {1, 7, 7},  // a desktop the display does not have is kept as given
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "current " << c.current << ", asked " << c.asked);
    driver.SwitchDesktop(c.current);
    os::Desktop handle(c.asked);
    EXPECT_EQ(handle.GetDesktop(), c.designated);
    // The user moving on does not move the handle.
    driver.SwitchDesktop((c.current + 1) % 4);
    EXPECT_EQ(handle.GetDesktop(), c.designated);
  }
}

TEST_F(DesktopTest, ResolutionIsAskedAfreshOnEveryCall) {
  driver.SetResolution(1, {800, 600});
  os::Desktop first(0);
  os::Desktop second(1);
  os::Desktop missing(12);
  EXPECT_EQ(first.GetResolution(), IPoint(1024, 768));
  EXPECT_EQ(second.GetResolution(), IPoint(800, 600));
  EXPECT_EQ(missing.GetResolution(), IPoint(1024, 768));  // the active desktop's

  driver.SetResolution(0, {640, 480});
  EXPECT_EQ(first.GetResolution(), IPoint(640, 480));
  driver.SwitchDesktop(1);
  driver.ChangeResolution({1280, 1024});
  EXPECT_EQ(second.GetResolution(), IPoint(1280, 1024));
  EXPECT_EQ(missing.GetResolution(), IPoint(1280, 1024));
  EXPECT_EQ(first.GetResolution(), IPoint(640, 480));
}

TEST_F(DesktopTest, CountAndMinimizeAllGoToTheDisplay) {
  os::Desktop handle;
  EXPECT_EQ(handle.GetDesktopCount(), 4);
  driver.SetDesktopCount(9);
  EXPECT_EQ(handle.GetDesktopCount(), 9);

  EXPECT_EQ(driver.MinimizeAllCount(), 0);
  handle.MinimizeAll();
  handle.MinimizeAll();
  EXPECT_EQ(driver.MinimizeAllCount(), 2);
}

}  // namespace
