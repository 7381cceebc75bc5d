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
#include "tests/windowlist/test_desktop.h"
#include "windowlist/window_view.h"

namespace {

constexpr int MSG_WINDOW_EVENT = 1;

// Stands in for the dock window: a strip whose only view is the window list, fed with the
// registry's notifications and rebuilt on every desktop switch.
class StripWindow : public os::Window {
 public:
  StripWindow()
      : os::Window(os::Rect(0, 737, 1023, 767), "strip", "Strip", os::WND_DOCK, os::ALL_DESKTOPS) {
    pcView = new WindowView();
    AddChild(pcView, false);
    pcView->SetFrame(os::Rect(0, 0, 1023, 30));
    cEvent.SetToRemote("os/Window/", -1);
    cEvent.SetMonitorEnabled(true, this, MSG_WINDOW_EVENT);
  }
  ~StripWindow() override { Terminate(); }

  void HandleMessage(os::Message* pcMessage) override {
    if (pcMessage->GetCode() == MSG_WINDOW_EVENT) {
      pcView->UpdateWindowView(pcMessage);
    } else {
      os::Window::HandleMessage(pcMessage);
    }
  }
  void DesktopActivated(int nDesktop, bool /*bActive*/) override {
    SetTestDesktop(nDesktop);
    pcView->UpdateWindowView();
  }

  WindowView* pcView;
  os::Event cEvent;
};

os::RegistryEntry Client(const char* pzId, const char* pzTitle, int nPort, int64_t nMask) {
  os::RegistryEntry cEntry;
  cEntry.id = pzId;
  cEntry.title = pzTitle;
  cEntry.target = nPort;
  cEntry.desktopMask = nMask;
  return cEntry;
}

// The middle of a row button, on the screen.
os::Point ScreenMiddle(const WindowButton* pcButton) {
  const os::Rect cBounds = pcButton->GetBounds();
  return pcButton->ConvertToScreen(os::Point(cBounds.right / 2, cBounds.bottom / 2));
}

class DockTest : public testing::Test {
 protected:
  void SetUp() override {
    SetTestDesktop(0);
    cDriver.Install();
    pcStrip = std::make_unique<StripWindow>();
    pcStrip->Show(true);
    cDriver.Sync();
  }
  void TearDown() override { pcStrip.reset(); }

  os::headless::Driver cDriver;
  std::unique_ptr<StripWindow> pcStrip;
};

TEST_F(DockTest, RegistryFillsTheRowAndAClickRaisesTheWindow) {
  os::headless::PortRecorder cFirst;
  os::headless::PortRecorder cThird;
  os::RegistryEntry cOne = Client("w1", "One", cFirst.Port(), 1);
  cOne.iconHandle = cDriver.MakeIcon(16, 16, os::Color32_s(200, 0, 0));
  ASSERT_EQ(cDriver.RegisterWindow(cOne), os::OK);
  ASSERT_EQ(cDriver.RegisterWindow(Client("w2", "Two", 9999, 4)), os::OK);
  ASSERT_EQ(cDriver.RegisterWindow(Client("w3", "Three", cThird.Port(), 1)), os::OK);
  cDriver.Sync();
  ASSERT_EQ(DescribeRow(*pcStrip->pcView), "_ w1:One _ w3:Three");
  const std::vector<WindowButton*> cRow = RowButtons(*pcStrip->pcView);
  ASSERT_NE(cRow[1]->GetImage(), nullptr);
  EXPECT_EQ(cRow[1]->GetImage()->GetSize(), os::Point(24, 24));
  // The buttons share the strip: each sits to the right of the one before.
  EXPECT_LT(cRow[1]->GetFrame().right, cRow[3]->GetFrame().left);

  cDriver.Click(ScreenMiddle(cRow[1]));
  ASSERT_TRUE(cFirst.WaitFor(1, 5000));
  cDriver.Sync();
  EXPECT_EQ(cFirst.Codes(), std::vector<int>{20023});
  EXPECT_TRUE(cThird.Messages().empty());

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
  cDriver.PublishRaw(Note().Id("ghost").Title("G"));
  cDriver.PublishRaw(Note().Unregistered().Id("ghost"));
  cDriver.Sync();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error: Cannot find entry ghost\nError: Cannot remove entry ghost\n");
  EXPECT_EQ(DescribeRow(*pcStrip->pcView), "");
}

}  // namespace
