// Deferred updates of the row in a running dock: a burst of notifications costs one update and
// leaves the row that one-by-one handling would; a click queued between notifications reaches the
// window whose button was drawn; an open menu outlives changes and closes with its button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backends/headless/driver.h"
#include "backends/headless/port_recorder.h"
#include "buttons/window_menu.h"
#include "gui/menu.h"
#include "tests/windowlist/notification.h"
#include "tests/windowlist/row_probe.h"
#include "tests/windowlist/shown_strip_test.h"
#include "tests/windowlist/strip_window.h"
#include "tests/windowlist/test_desktop.h"
#include "windowlist/window_view.h"

namespace {

constexpr int kTimeoutMs = 5000;

// Handlers made since `nToken` was handed out: every window button (master or duplicate) is one,
// and nothing else the window list handles makes any, so this counts the buttons made.
int HandlersSince(int nToken) {
  const os::Handler cProbe("probe");
  return cProbe.GetToken() - nToken - 1;
}
int NextToken() {
  const os::Handler cProbe("probe");
  return cProbe.GetToken();
}

// The row that handling `cNotes` one by one, each followed by the row at once, leaves.
std::string OneByOne(const std::vector<Note>& cBefore, const std::vector<Note>& cNotes) {
  WindowView cView;  // outside a loop: the row follows every change at once
  for (const std::vector<Note>* pcNotes : {&cBefore, &cNotes}) {
    for (const Note& cNote : *pcNotes) {
      os::Message cCopy(cNote);
      cView.UpdateWindowView(&cCopy);
    }
  }
  return DescribeRow(cView);
}

Note Reg(const char* pzId, int64_t nMask = 1) {
  return Note().Registered().Id(pzId).Title(pzId).Target(900).Mask(nMask);
}
Note Upd(const char* pzId, const char* pzTitle, int64_t nMask = 1) {
  return Note().Id(pzId).Title(pzTitle).Mask(nMask);
}
Note Unreg(const char* pzId) {
  return Note().Unregistered().Id(pzId);
}

struct BurstCase {
  const char* pzName;
  std::vector<Note> cBefore;  // handled, and shown, before the burst
  std::vector<Note> cBurst;
  int nRegistrations;  // in the burst
  const char* pzRow;   // once the burst is handled
  friend void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.pzName; }
};

class CoalescingTest : public ShownStripTest {
 protected:
  void Publish(const std::vector<Note>& cNotes) {
    for (const Note& cNote : cNotes) cDriver.PublishRaw(cNote);
  }
  std::string Row() const { return DescribeRow(*pcStrip->pcView); }
};

class BurstTest : public CoalescingTest, public testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTest, CostsOneUpdateAndLeavesTheRowOfOneByOneHandling) {
  const BurstCase& c = GetParam();
  Publish(c.cBefore);
  cDriver.Sync();
  std::vector<int> cBefore;
  for (WindowButton* pcButton : RowButtons(*pcStrip->pcView)) {
    if (pcButton != nullptr) cBefore.push_back(pcButton->GetToken());
  }
  pcStrip->Hold();
  const int nToken = NextToken();
  Publish(c.cBurst);
  pcStrip->Release();
  cDriver.Sync();
  // The masters registered in the burst and one duplicate for each button new to the row after
  // the one update: none for a window that came and went, or left the desktop, within the burst.
  const int nMade = HandlersSince(nToken);
  int nNewButtons = 0;
  for (WindowButton* pcButton : RowButtons(*pcStrip->pcView)) {
    if (pcButton != nullptr && pcButton->GetToken() > nToken) ++nNewButtons;
  }
  EXPECT_EQ(nMade, c.nRegistrations + nNewButtons);
  // The buttons that were drawn are either gone or still in the row.
  for (int nButton : cBefore) {
    const auto* pcButton = dynamic_cast<const os::View*>(os::Handler::FromToken(nButton));
    if (pcButton != nullptr) {
      EXPECT_EQ(pcButton->GetParent(), RowView(*pcStrip->pcView));
    }
  }
  const std::string cRow = Row();
  EXPECT_EQ(cRow, c.pzRow);
  EXPECT_EQ(cRow, OneByOne(c.cBefore, c.cBurst));
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, BurstTest,
    testing::Values(
        BurstCase{"registrations", {}, {Reg("a"), Reg("b"), Reg("c")}, 3, "_ a:a _ b:b _ c:c"},
        BurstCase{"retitles",
                  {Reg("a"), Reg("b")},
                  {Upd("a", "1"), Upd("b", "x"), Upd("a", "2"), Upd("a", "3")},
                  0,
                  "_ a:3 _ b:x"},
        BurstCase{"mixed",
                  {Reg("a"), Reg("b"), Reg("c")},
                  {Upd("b", "B"), Unreg("a"), Reg("d"), Upd("d", "D", 2), Reg("e"), Upd("c", "C")},
                  2,
                  "_ b:B _ c:C _ e:e"},
        BurstCase{"duplicate_ids",
                  {Reg("a")},
                  {Reg("a"), Upd("a", "first"), Reg("b"), Unreg("a"), Upd("a", "second")},
                  2,
                  "_ a:second _ b:b"},
        BurstCase{"focus_and_urgency",
                  {Reg("a"), Reg("b"), Reg("c")},
                  {Upd("a", "a").Active(), Upd("b", "b").Urgent(), Upd("c", "c").Urgent(),
                   Upd("b", "b").Active(), Upd("c", "C")},
                  0,
                  "_ a:a _ b:b+ _ c:C"},
        BurstCase{"come_and_go", {Reg("a")}, {Reg("x"), Upd("x", "X"), Unreg("x")}, 1, "_ a:a"},
        BurstCase{"everything_leaves",
                  {Reg("a"), Reg("b"), Reg("c")},
                  {Unreg("b"), Unreg("a"), Unreg("c")},
                  0,
                  ""}),
    [](const auto& cInfo) { return std::string(cInfo.param.pzName); });

TEST_F(CoalescingTest, AClickBetweenTwoNotificationsReachesTheWindowWhoseButtonWasDrawn) {
  os::headless::PortRecorder cA, cB, cC;
  ASSERT_EQ(cDriver.RegisterWindow(Client("a", "A", cA.Port(), 1)), os::OK);
  ASSERT_EQ(cDriver.RegisterWindow(Client("b", "B", cB.Port(), 1)), os::OK);
  cDriver.Sync();
  const std::vector<WindowButton*> cDrawn = RowButtons(*pcStrip->pcView);
  ASSERT_EQ(cDrawn.size(), 4u);
  const os::Point cOnB = ScreenMiddle(cDrawn[3]);
  const os::Point cOnA = ScreenMiddle(cDrawn[1]);

  // A leaves and C comes, which moves the buttons; the clicks on B and on A, queued between the
  // two, meet the row that was on the screen when they were made.
  pcStrip->Hold();
  ASSERT_EQ(cDriver.UnregisterWindow("a"), os::OK);
  cDriver.Click(cOnB);
  cDriver.Click(cOnA);
  ASSERT_EQ(cDriver.RegisterWindow(Client("c", "C", cC.Port(), 1)), os::OK);
  pcStrip->Release();
  ASSERT_TRUE(WaitForRequests(cB, 1, kTimeoutMs));
  cDriver.Sync();
  EXPECT_EQ(Requests(cB), std::vector<int>{os::WINDOW_REQUEST_RAISE});
  EXPECT_EQ(Requests(cA), std::vector<int>{os::WINDOW_REQUEST_RAISE});
  EXPECT_TRUE(Requests(cC).empty());
  EXPECT_EQ(Row(), "_ b:B _ c:C");
}

// What happens to the row while a menu is open, in a case of OpenMenuTest.
enum class Change {
  kRetitle,
  kArrival,
  kDeparture,
  kDesktopSwitch,
  kOwnDeparture,
  kOwnDesktopMove,
  kDesktopSwitchAway,
  kOwnMonitorMove
};
struct MenuCase {
  const char* pzName;
  Change eChange;
  const char* pzRowAfter = "_ a:A";  // for the cases of MenuClosingTest
  friend void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.pzName; }
};

class OpenMenuTest : public CoalescingTest, public testing::WithParamInterface<MenuCase> {
 protected:
  // Registers "a" on desktop 0 and "b" on desktops 0 and 1, both on every monitor, in a strip that
  // keeps to the monitor LEFT; opens b's menu with a right press and release at its button and
  // returns the popup.
  os::NativeWindowId OpenMenuOfB() {
    pcStrip->pcView->SetMonitor("LEFT");
    EXPECT_EQ(cDriver.RegisterWindow(Client("a", "A", cA.Port(), 1)), os::OK);
    EXPECT_EQ(cDriver.RegisterWindow(Client("b", "B", cB.Port(), 3)), os::OK);
    cDriver.Sync();
    const std::vector<WindowButton*> cRow = RowButtons(*pcStrip->pcView);
    EXPECT_EQ(cRow.size(), 4u);
    if (cRow.size() != 4u) return 0;
    cDriver.Press(ScreenMiddle(cRow[3]), os::MOUSE_BUTTON_RIGHT);
    cDriver.Release(ScreenMiddle(cRow[3]), os::MOUSE_BUTTON_RIGHT);
    cDriver.Sync();
    pcMenu = cRow[3]->GetMenu();
    return cDriver.FindWindow(WINDOW_MENU_NAME);
  }
  // The screen point at the centre of an item of the open menu.
  os::Point OnItem(os::NativeWindowId nPopup, int nIndex) const {
    const os::Rect cItem = pcMenu->GetItemFrame(nIndex);
    return cDriver.Frame(nPopup).LeftTop() + os::Point(float(int(cItem.left + cItem.right) / 2),
                                                       float(int(cItem.top + cItem.bottom) / 2));
  }
  void Make(Change eChange) {
    switch (eChange) {
      case Change::kRetitle:
        ASSERT_EQ(cDriver.UpdateWindow(Client("b", "B, retitled", cB.Port(), 3)), os::OK);
        break;
      case Change::kArrival:
        ASSERT_EQ(cDriver.RegisterWindow(Client("c", "C", cC.Port(), 1)), os::OK);
        break;
      case Change::kDeparture:
        ASSERT_EQ(cDriver.UnregisterWindow("a"), os::OK);
        break;
      case Change::kDesktopSwitch:
        cDriver.SwitchDesktop(1);
        break;
      case Change::kOwnDeparture:
        ASSERT_EQ(cDriver.UnregisterWindow("b"), os::OK);
        break;
      case Change::kOwnDesktopMove:
        ASSERT_EQ(cDriver.UpdateWindow(Client("b", "B", cB.Port(), 4)), os::OK);
        break;
      case Change::kDesktopSwitchAway:
        cDriver.SwitchDesktop(2);
        break;
      case Change::kOwnMonitorMove: {
        os::RegistryEntry cMoved = Client("b", "B", cB.Port(), 3);
        cMoved.monitors = {"RIGHT"};
        ASSERT_EQ(cDriver.UpdateWindow(cMoved), os::OK);
        break;
      }
    }
  }

  os::headless::PortRecorder cA, cB, cC;
  const os::Menu* pcMenu = nullptr;
};

class MenuSurvivalTest : public OpenMenuTest {};

TEST_P(MenuSurvivalTest, StaysWithItsButtonAndItsChoiceStillGoesToItsWindow) {
  const os::NativeWindowId nPopup = OpenMenuOfB();
  ASSERT_NE(nPopup, 0u);
  Make(GetParam().eChange);
  cDriver.Sync();
  EXPECT_TRUE(cDriver.IsVisible(nPopup));
  EXPECT_EQ(cDriver.FindWindow(WINDOW_MENU_NAME), nPopup);
  // b's button in the updated row is the one whose menu is open.
  const std::vector<WindowButton*> cRow = RowButtons(*pcStrip->pcView);
  const auto iB = std::find_if(cRow.begin(), cRow.end(), [](const WindowButton* pcButton) {
    return pcButton != nullptr && pcButton->GetID() == "b";
  });
  ASSERT_NE(iB, cRow.end());
  EXPECT_EQ((*iB)->GetMenu(), pcMenu);
  cDriver.Click(OnItem(nPopup, 3));  // "Close"
  ASSERT_TRUE(WaitForRequests(cB, 1, kTimeoutMs));
  EXPECT_TRUE(cDriver.WaitUntilGone(nPopup, kTimeoutMs));
  cDriver.Sync();
  EXPECT_EQ(Requests(cB), std::vector<int>{os::WINDOW_REQUEST_CLOSE});
  EXPECT_TRUE(Requests(cA).empty());
  EXPECT_TRUE(Requests(cC).empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, MenuSurvivalTest,
                         testing::Values(MenuCase{"retitle", Change::kRetitle},
                                         MenuCase{"arrival", Change::kArrival},
                                         MenuCase{"departure", Change::kDeparture},
                                         MenuCase{"desktop_switch", Change::kDesktopSwitch}),
                         [](const auto& cInfo) { return std::string(cInfo.param.pzName); });

class MenuClosingTest : public OpenMenuTest {};

TEST_P(MenuClosingTest, ClosesWhenItsButtonLeavesTheRow) {
  for (bool bChangedFirst : {false, true}) {
    SCOPED_TRACE(bChangedFirst ? "after a change of its window" : "at once");
    ShowStrip();
    const os::NativeWindowId nPopup = OpenMenuOfB();
    ASSERT_NE(nPopup, 0u);
    if (bChangedFirst) {
      Make(Change::kRetitle);
      cDriver.Sync();
      ASSERT_TRUE(cDriver.IsVisible(nPopup));
    }
    Make(GetParam().eChange);
    EXPECT_TRUE(cDriver.WaitUntilGone(nPopup, kTimeoutMs));
    cDriver.Sync();
    EXPECT_EQ(cDriver.FindWindow(WINDOW_MENU_NAME), 0u);
    EXPECT_EQ(Row(), GetParam().pzRowAfter);
    EXPECT_TRUE(Requests(cB).empty());
    pcStrip.reset();
    SetTestDesktop(0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MenuClosingTest,
    testing::Values(MenuCase{"its_window_goes", Change::kOwnDeparture},
                    MenuCase{"its_window_moves_away", Change::kOwnDesktopMove},
                    MenuCase{"the_desktop_switches_away", Change::kDesktopSwitchAway, ""},
                    MenuCase{"its_window_moves_to_another_monitor", Change::kOwnMonitorMove}),
    [](const auto& cInfo) { return std::string(cInfo.param.pzName); });

// As under X, the release of the press that opened the menu goes to the menu's popup, which has
// taken the pointer; the strip never sees it. The row must neither wait for that release nor let
// the pressed button keep the strip's next press.
TEST_F(OpenMenuTest, APressWhoseReleaseWentToTheMenuHoldsNothingBack) {
  EXPECT_EQ(cDriver.RegisterWindow(Client("a", "A", cA.Port(), 1)), os::OK);
  EXPECT_EQ(cDriver.RegisterWindow(Client("b", "B", cB.Port(), 1)), os::OK);
  cDriver.Sync();
  std::vector<WindowButton*> cRow = RowButtons(*pcStrip->pcView);
  ASSERT_EQ(cRow.size(), 4u);
  const os::Point cOnA = ScreenMiddle(cRow[1]);
  const os::Point cOnB = ScreenMiddle(cRow[3]);
  cDriver.Press(cOnB, os::MOUSE_BUTTON_RIGHT);
  cDriver.Sync();
  const os::NativeWindowId nPopup = cDriver.FindWindow(WINDOW_MENU_NAME);
  ASSERT_NE(nPopup, 0u);
  EXPECT_EQ(cDriver.Release(cOnB, os::MOUSE_BUTTON_RIGHT), nPopup);
  ASSERT_EQ(cDriver.UpdateWindow(Client("a", "A2", cA.Port(), 1)), os::OK);
  cDriver.Sync();
  EXPECT_EQ(Row(), "_ a:A2 _ b:B") << "the row waited for a release it never gets";

  cDriver.Key(os::KEY_ESCAPE);
  EXPECT_TRUE(cDriver.WaitUntilGone(nPopup, kTimeoutMs));
  cDriver.Click(cOnA);
  ASSERT_TRUE(WaitForRequests(cA, 1, kTimeoutMs));
  cDriver.Sync();
  EXPECT_EQ(Requests(cA), std::vector<int>{os::WINDOW_REQUEST_RAISE});
  EXPECT_TRUE(Requests(cB).empty());
}

}  // namespace
