// The window list in a shown window on the headless display, fed by its window registry: what a
// user of the dock sees and clicks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "backends/headless/driver.h"
#include "backends/headless/port_recorder.h"
#include "gui/window.h"
#include "images/bitmap_image.h"
#include "platform/event.h"
#include "platform/window_notification.h"
#include "tests/windowlist/notification.h"
#include "tests/windowlist/row_probe.h"
#include "tests/windowlist/shown_strip_test.h"
#include "tests/windowlist/strip_window.h"
#include "tests/windowlist/test_desktop.h"
#include "windowlist/window_view.h"

namespace {

// Registers, updates and removes windows through the headless driver and checks what the running
// strip makes of them: the row as text, the geometry of its buttons and the requests that a click
// sends. Each change goes through the driver, and Sync follows it before the row is read, since
// the row could otherwise still show the state from before. Port recorders take the place of the
// windows' own ports, which shows which window a click reached.
class DockTest : public ShownStripTest {};

TEST_F(DockTest, RegistryFillsTheRowAndAClickRaisesTheWindow) {
  os::headless::PortRecorder cFirst;
  os::headless::PortRecorder cThird;
  os::RegistryEntry cOne = Client("w1", "One", cFirst.Port(), 1);
  cOne.iconHandle = cDriver.MakeIcon(16, 16, os::Color32_s(200, 0, 0));
  ASSERT_EQ(cDriver.RegisterWindow(cOne), os::OK);
  // Mask 4 is bit 2, so this window belongs to desktop 2 alone and stays out of the row until the
  // switch below.
  ASSERT_EQ(cDriver.RegisterWindow(Client("w2", "Two", 9999, 4)), os::OK);
  ASSERT_EQ(cDriver.RegisterWindow(Client("w3", "Three", cThird.Port(), 1)), os::OK);
  cDriver.Sync();
  ASSERT_EQ(DescribeRow(*pcStrip->pcView), "_ w1:One _ w3:Three");
  // Spacers count as entries, so w1's button is at index 1 and w3's at index 3; the row text
  // asserted above makes both indices valid.
  const std::vector<WindowButton*> cRow = RowButtons(*pcStrip->pcView);
  ASSERT_NE(cRow[1]->GetImage(), nullptr);
  EXPECT_EQ(cRow[1]->GetImage()->GetSize(), os::Point(24, 24));
  // The buttons share the strip: each sits to the right of the one before.
  EXPECT_LT(cRow[1]->GetFrame().right, cRow[3]->GetFrame().left);

  cDriver.Click(ScreenMiddle(cRow[1]));
  ASSERT_TRUE(WaitForRequests(cFirst, 1, 5000));
  cDriver.Sync();
  EXPECT_EQ(Requests(cFirst), std::vector<int>{20023});
  EXPECT_TRUE(Requests(cThird).empty());

  cDriver.SwitchDesktop(2);
  cDriver.Sync();
  EXPECT_EQ(DescribeRow(*pcStrip->pcView), "_ w2:Two");
  cDriver.SwitchDesktop(0);
  cDriver.Sync();
  EXPECT_EQ(DescribeRow(*pcStrip->pcView), "_ w1:One _ w3:Three");

  cOne.minimized = true;
  cOne.title = "One (hidden)";
  ASSERT_EQ(cDriver.UpdateWindow(cOne), os::OK);
  ASSERT_EQ(cDriver.UnregisterWindow("w3"), os::OK);
  cDriver.Sync();
  EXPECT_EQ(DescribeRow(*pcStrip->pcView), "_ w1:One (hidden)*");
}

TEST_F(DockTest, NotificationForAnUnlistedWindowPrintsItsLine) {
  testing::internal::CaptureStdout();
  // Without a registration flag this is an update, hence "find" in its line and "remove" in the
  // next.
  cDriver.PublishRaw(Note().Id("ghost").Title("G"));
  cDriver.PublishRaw(Note().Unregistered().Id("ghost"));
  cDriver.Sync();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error: Cannot find entry ghost\nError: Cannot remove entry ghost\n");
  EXPECT_EQ(DescribeRow(*pcStrip->pcView), "");
}

}  // namespace
