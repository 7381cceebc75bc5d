// WindowButton's mouse presses and context menu: the click with button 1, the menu with any other
// button, the requests its items send to the window's port, and the codes it drops or hands on.
#include <gtest/gtest.h>
#include <libintl.h>

#include <chrono>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backends/headless/driver.h"
#include "backends/headless/port_recorder.h"
#include "backends/headless/recording_looper.h"
#include "buttons/window_button.h"
#include "buttons/window_menu.h"
#include "core/message.h"
#include "gui/menu.h"
#include "gui/window.h"
#include "platform/window_notification.h"
#include "platform/window_requests.h"

namespace {

using os::Point;
using os::Rect;

constexpr int kTimeoutMs = 5000;
constexpr int kRunCode = 4711;  // asks the DockWindow to run its task on its loop
constexpr int kClickCode = 0;   // the code of the message the button carries to its target
// The dock window's frame on the 1024 x 768 screen, and the button's frame in it.
constexpr Rect kDockFrame(100.0f, 50.0f, 399.0f, 89.0f);
constexpr Rect kButtonFrame(10.0f, 5.0f, 130.0f, 33.0f);
// A screen point over the button: (40, 15) in the button.
constexpr Point kOnButton(150.0f, 70.0f);

// Where a menu opened by a press at `cAt` has its top left corner: with room below, it opens
// there, clear of the press.
Point BesidePress(const Point& cAt) {
  return cAt + Point(0.0f, 1.0f + os::Menu::kPointerGap);
}

// The window that holds the button, standing in for the dock; it runs `task` on its loop when
// sent kRunCode.
class DockWindow : public os::Window {
 public:
  explicit DockWindow(os::View* pcView) : os::Window(kDockFrame, "dock", "dock") {
    AddChild(pcView);
  }
  ~DockWindow() override { Terminate(); }
  void HandleMessage(os::Message* pcMessage) override {
    if (pcMessage->GetCode() == kRunCode && task) {
      task();
    } else {
      os::Window::HandleMessage(pcMessage);
    }
  }
  std::function<void()> task;
};

class WindowMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.Install();
    auto* pcClick = new os::Message(kClickCode);
    pcClick->AddString("id", "w1");
    pcButton = new WindowButton(kButtonFrame, "", "Editor", pcClick, WINDOW_BUTTON_RESIZE_MASK,
                                WINDOW_BUTTON_FLAGS);
    pcButton->SetTarget(&cView);
    pcButton->SetMsgPort(cWindowPort.Port());
    pcDock = std::make_unique<DockWindow>(pcButton);
    pcDock->Show();
    driver.Sync();
  }

  // Runs `fn` on the dock's loop and waits until it is done.
  void RunOnDock(std::function<void()> fn) {
    pcDock->task = std::move(fn);
    pcDock->PostMessage(kRunCode);
    driver.Sync();
  }
  // Opens the button's menu with a press (and release) of `nButton` at `cAt`.
  os::NativeWindowId OpenMenu(int nButton, const Point& cAt = kOnButton) {
    driver.Press(cAt, nButton);
    driver.Release(cAt, nButton);
    driver.Sync();
    return driver.FindWindow(WINDOW_MENU_NAME);
  }
  // The screen point at the centre of the open menu's item.
  Point OnItem(os::NativeWindowId nPopup, int nIndex) const {
    const Rect cItem = pcButton->GetMenu()->GetItemFrame(nIndex);
    return driver.Frame(nPopup).LeftTop() + Point(float(int(cItem.left + cItem.right) / 2),
                                                  float(int(cItem.top + cItem.bottom) / 2));
  }

  os::headless::Driver driver;
  // Stands in for the window list view, the target of the button's click.
  os::headless::RecordingLooper cView{"window_view"};
  // The port of the window that the button stands for.
  os::headless::PortRecorder cWindowPort;
  WindowButton* pcButton = nullptr;  // owned by the dock window
  std::unique_ptr<DockWindow> pcDock;
};

TEST_F(WindowMenuTest, ButtonOneClicksAndOpensNoMenu) {
  driver.Click(kOnButton, 1);
  ASSERT_TRUE(cView.Log().WaitFor(1, kTimeoutMs));
  driver.Sync();
  EXPECT_EQ(cView.Log().Codes(), std::vector<int>{kClickCode});
  EXPECT_EQ(pcButton->GetMenu(), nullptr);
  EXPECT_EQ(driver.FindWindow(WINDOW_MENU_NAME), 0u);
  EXPECT_TRUE(cWindowPort.Codes().empty());
}

class OtherButtonTest : public WindowMenuTest, public ::testing::WithParamInterface<int> {};

TEST_P(OtherButtonTest, OpensTheMenuAtThePressInScreenCoordinatesWithoutAClick) {
  const os::NativeWindowId nPopup = OpenMenu(GetParam());
  ASSERT_NE(nPopup, 0u);
  EXPECT_TRUE(driver.IsVisible(nPopup));
  EXPECT_TRUE(driver.Settings(nPopup).popup);
  EXPECT_EQ(driver.Frame(nPopup).LeftTop(), BesidePress(kOnButton));
  EXPECT_TRUE(cView.Log().Codes().empty());
  EXPECT_TRUE(cWindowPort.Codes().empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, OtherButtonTest, ::testing::Values(2, 3, 0),
                         [](const auto& info) { return "button_" + std::to_string(info.param); });

TEST_F(WindowMenuTest, MakesTheMenuOnceWithItsFourEntries) {
  OpenMenu(2);
  const os::Menu* pcMenu = pcButton->GetMenu();
  ASSERT_NE(pcMenu, nullptr);
  driver.Key(os::KEY_ESCAPE);
  driver.Sync();
  // A second press, elsewhere on the button, opens the same menu there.
  const Point cElsewhere = kOnButton + Point(30.0f, 5.0f);
  const os::NativeWindowId nPopup = OpenMenu(3, cElsewhere);
  ASSERT_NE(nPopup, 0u);
  EXPECT_EQ(driver.Frame(nPopup).LeftTop(), BesidePress(cElsewhere));
  ASSERT_EQ(pcButton->GetMenu(), pcMenu);

  EXPECT_EQ(pcMenu->GetName(), WINDOW_MENU_NAME);
  EXPECT_EQ(pcMenu->GetLayout(), os::ITEMS_IN_COLUMN);
  EXPECT_EQ(pcMenu->GetResizeMask(), os::CF_FOLLOW_LEFT | os::CF_FOLLOW_RIGHT | os::CF_FOLLOW_TOP);
  EXPECT_EQ(pcMenu->GetFlags(), os::VF_FULL_UPDATE_ON_RESIZE | os::VF_WILL_DRAW |
                                    os::VF_TRANSPARENT | os::VF_FOCUS_ON_CLICK);
  ASSERT_EQ(pcMenu->GetItemCount(), 4);
  struct Entry {
    const char* pzLabel;
    int nCode;  // -1: a separator
  };
  const Entry asEntries[] = {{"Minimize", 0}, {"Top", 2}, {"", -1}, {"Close", 5}};
  for (int i = 0; i < 4; ++i) {
    const os::MenuItem* pcItem = pcMenu->GetItemAt(i);
    EXPECT_EQ(pcItem->GetLabel(), asEntries[i].pzLabel) << i;
    EXPECT_EQ(pcItem->GetShortcut(), "") << i;
    EXPECT_EQ(pcItem->GetImage(), nullptr) << i;
    EXPECT_EQ(pcItem->IsSelectable(), asEntries[i].nCode >= 0) << i;
    if (asEntries[i].nCode < 0) continue;
    ASSERT_NE(pcItem->GetMessage(), nullptr) << i;
    EXPECT_EQ(pcItem->GetMessage()->GetCode(), asEntries[i].nCode) << i;
    EXPECT_EQ(pcItem->GetMessenger(), os::Messenger(pcButton)) << i;
  }
}

// The labels of the menu's four entries, the separator's empty.
std::vector<std::string> Labels(const os::Menu& cMenu) {
  std::vector<std::string> cLabels;
  for (int i = 0; i < cMenu.GetItemCount(); ++i)
    cLabels.push_back(cMenu.GetItemAt(i)->GetLabel().str());
  return cLabels;
}

// Tarvo's catalogues from the build tree in a German locale for one test, and the C locale after.
class GermanMenuTest : public WindowMenuTest {
 protected:
  void SetUp() override {
    unsetenv("LANGUAGE");
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the locale de_DE.UTF-8 is missing (scripts/install-deps test installs locales-all)";
    bindtextdomain(TARVO_TEXT_DOMAIN, TARVO_BUILD_CATALOGUES);
    bind_textdomain_codeset(TARVO_TEXT_DOMAIN, "UTF-8");
    textdomain(TARVO_TEXT_DOMAIN);
    WindowMenuTest::SetUp();
  }
  void TearDown() override {
    WindowMenuTest::TearDown();
    std::setlocale(LC_ALL, "C");
  }
};

TEST_F(GermanMenuTest, NamesItsCommandsInTheLanguageOfTheLocale) {
  const os::NativeWindowId nPopup = OpenMenu(3);
  ASSERT_NE(nPopup, 0u);
  ASSERT_NE(pcButton->GetMenu(), nullptr);
  EXPECT_EQ(Labels(*pcButton->GetMenu()),
            (std::vector<std::string>{"Minimieren", "In den Vordergrund", "", "Schließen"}));
  // The popup is laid out for the longer German words: the widest one fits its item.
  const Rect cItem = pcButton->GetMenu()->GetItemFrame(1);
  EXPECT_GT(cItem.Width(), pcButton->GetMenu()->GetTextExtent("In den Vordergrund").x);
  // Chosen, "In den Vordergrund" still raises the window.
  driver.Click(OnItem(nPopup, 1));
  ASSERT_TRUE(cWindowPort.WaitFor(1, kTimeoutMs));
  EXPECT_EQ(cWindowPort.Codes(), std::vector<int>{os::WINDOW_REQUEST_RAISE});
}

struct ChoiceCase {
  const char* pzName;
  int nItem;
  int nRequest;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << c.pzName;
}

class ChoiceTest : public WindowMenuTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, SendsExactlyOneRequestToTheWindowsPort) {
  const ChoiceCase& c = GetParam();
  const os::NativeWindowId nPopup = OpenMenu(2);
  ASSERT_NE(nPopup, 0u);
  driver.Click(OnItem(nPopup, c.nItem));
  ASSERT_TRUE(cWindowPort.WaitFor(1, kTimeoutMs));
  EXPECT_TRUE(driver.WaitUntilGone(nPopup, kTimeoutMs));
  driver.Sync();
  EXPECT_EQ(cWindowPort.Codes(), std::vector<int>{c.nRequest});
  // A bare request: its code and nothing else.
  EXPECT_EQ(cWindowPort.Messages()[0].CountNames(), 0);
  EXPECT_TRUE(cView.Log().Codes().empty());
}

INSTANTIATE_TEST_SUITE_P(Items, ChoiceTest,
                         ::testing::Values(ChoiceCase{"Minimize", 0, os::WINDOW_REQUEST_MINIMIZE},
                                           ChoiceCase{"Top", 1, os::WINDOW_REQUEST_RAISE},
                                           ChoiceCase{"Close", 3, os::WINDOW_REQUEST_CLOSE}),
                         [](const auto& info) { return std::string(info.param.pzName); });

// A window's allowed actions, and what its menu lets the user choose.
struct AllowedCase {
  const char* pzName;
  int64_t nAllowed;
  bool bMinimize, bClose;
};
void PrintTo(const AllowedCase& c, std::ostream* os) {
  *os << c.pzName;
}

class AllowedActionsTest : public WindowMenuTest,
                           public ::testing::WithParamInterface<AllowedCase> {};

TEST_P(AllowedActionsTest, GreysOutWhatTheWindowRefusesAndSendsNothingForIt) {
  const AllowedCase& c = GetParam();
  RunOnDock([&] { pcButton->SetAllowedActions(c.nAllowed); });
  const os::NativeWindowId nPopup = OpenMenu(2);
  ASSERT_NE(nPopup, 0u);
  const os::Menu* pcMenu = pcButton->GetMenu();
  EXPECT_EQ(pcMenu->GetItemAt(WINDOW_MENU_MINIMIZE_ITEM)->IsEnabled(), c.bMinimize);
  EXPECT_TRUE(pcMenu->GetItemAt(1)->IsEnabled());  // "Top" is always there
  EXPECT_EQ(pcMenu->GetItemAt(WINDOW_MENU_CLOSE_ITEM)->IsEnabled(), c.bClose);
  // Clicks on the refused items leave the menu open; "Top" then still works.
  for (int nItem : {WINDOW_MENU_MINIMIZE_ITEM, WINDOW_MENU_CLOSE_ITEM}) {
    if (!pcMenu->GetItemAt(nItem)->IsEnabled()) driver.Click(OnItem(nPopup, nItem));
  }
  driver.Sync();
  EXPECT_TRUE(driver.IsVisible(nPopup));
  driver.Click(OnItem(nPopup, 1));
  ASSERT_TRUE(cWindowPort.WaitFor(1, kTimeoutMs));
  driver.Sync();
  EXPECT_EQ(cWindowPort.Codes(), std::vector<int>{os::WINDOW_REQUEST_RAISE});

  // The next opening follows a change, and duplicates take the master's word.
  RunOnDock([&] { pcButton->SetAllowedActions(os::WINDOW_ACTIONS_ALL); });
  ASSERT_NE(OpenMenu(2), 0u);
  EXPECT_TRUE(pcMenu->GetItemAt(WINDOW_MENU_MINIMIZE_ITEM)->IsEnabled());
  EXPECT_TRUE(pcMenu->GetItemAt(WINDOW_MENU_CLOSE_ITEM)->IsEnabled());
  RunOnDock([&] {
    const std::unique_ptr<WindowButton> pcEarlier = pcButton->Duplicate();
    pcButton->SetAllowedActions(c.nAllowed);
    EXPECT_EQ(pcButton->Duplicate()->GetAllowedActions(), c.nAllowed);
    pcEarlier->UpdateFrom(*pcButton);
    EXPECT_EQ(pcEarlier->GetAllowedActions(), c.nAllowed);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Actions, AllowedActionsTest,
    ::testing::Values(AllowedCase{"all", os::WINDOW_ACTIONS_ALL, true, true},
                      AllowedCase{"no_minimize", os::WINDOW_ACTION_CLOSE, false, true},
                      AllowedCase{"no_close", os::WINDOW_ACTION_MINIMIZE, true, false},
                      AllowedCase{"none", 0, false, false}),
    [](const auto& info) { return std::string(info.param.pzName); });

// The opening press of the menu, moved a little or dragged onto an item, and released.
struct GestureCase {
  const char* pzName;
  Point cMove;   // from the press, before the release; ignored when dragging
  int nDragTo;   // the item dragged onto and released on, or -1
  int nRequest;  // what the window receives, 0 for nothing
};
void PrintTo(const GestureCase& c, std::ostream* os) {
  *os << c.pzName;
}

class GestureTest : public WindowMenuTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(GestureTest, OnlyADragOntoAnItemChoosesWithTheOpeningPress) {
  const GestureCase& c = GetParam();
  driver.Press(kOnButton, 2);
  driver.Sync();
  const os::NativeWindowId nPopup = driver.FindWindow(WINDOW_MENU_NAME);
  ASSERT_NE(nPopup, 0u);
  const Point cTo = c.nDragTo >= 0 ? OnItem(nPopup, c.nDragTo) : kOnButton + c.cMove;
  driver.Move(cTo, 2);
  driver.Release(cTo, 2);
  driver.Sync();
  if (c.nRequest == 0) {
    EXPECT_TRUE(driver.IsVisible(nPopup));
    EXPECT_TRUE(cWindowPort.Codes().empty());
    return;
  }
  ASSERT_TRUE(cWindowPort.WaitFor(1, kTimeoutMs));
  EXPECT_TRUE(driver.WaitUntilGone(nPopup, kTimeoutMs));
  EXPECT_EQ(cWindowPort.Codes(), std::vector<int>{c.nRequest});
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, GestureTest,
    ::testing::Values(GestureCase{"still", Point(0.0f, 0.0f), -1, 0},
                      GestureCase{"three_pixels_towards_the_menu", Point(0.0f, 3.0f), -1, 0},
                      GestureCase{"three_pixels_away", Point(3.0f, -3.0f), -1, 0},
                      GestureCase{"five_pixels_towards_the_menu", Point(2.0f, 5.0f), -1, 0},
                      GestureCase{"drag_onto_close", Point(), 3, os::WINDOW_REQUEST_CLOSE},
                      GestureCase{"drag_onto_minimize", Point(), 0, os::WINDOW_REQUEST_MINIMIZE}),
    [](const auto& info) { return std::string(info.param.pzName); });

// Messages of every code reaching the button: the commands send their request; all others send
// nothing. Codes 1, 3 and 4 are dropped by the button; the others go on to the base handler, which
// drops them in turn, so both end without any effect to be seen.
TEST_F(WindowMenuTest, TurnsCommandsIntoRequestsAndNothingElse) {
  const struct {
    int nCode;
    std::vector<int> cRequests;
  } asCases[] = {{MENU_MINIMIZE, {os::WINDOW_REQUEST_MINIMIZE}},
                 {1, {}},
                 {MENU_TOP, {os::WINDOW_REQUEST_RAISE}},
                 {3, {}},
                 {4, {}},
                 {MENU_CLOSE, {os::WINDOW_REQUEST_CLOSE}},
                 {6, {}},
                 {-1, {}},
                 {INT_MIN, {}},
                 {os::WINDOW_REQUEST_RAISE, {}}};
  for (const auto& c : asCases) {
    SCOPED_TRACE(c.nCode);
    cWindowPort.Clear();
    const os::Message cMessage(c.nCode);
    ASSERT_EQ(pcDock->PostMessage(&cMessage, pcButton), os::OK);
    driver.Sync();
    EXPECT_EQ(cWindowPort.Codes(), c.cRequests);
    EXPECT_TRUE(cView.Log().Codes().empty());
  }
}

TEST_F(WindowMenuTest, AButtonWithoutAPortStillWorksAfterItsRequestWentNowhere) {
  RunOnDock([&] { pcButton->SetMsgPort(os::NO_WINDOW_PORT); });
  os::NativeWindowId nPopup = OpenMenu(2);
  ASSERT_NE(nPopup, 0u);
  driver.Click(OnItem(nPopup, 3));
  EXPECT_TRUE(driver.WaitUntilGone(nPopup, kTimeoutMs));
  driver.Sync();
  EXPECT_TRUE(cWindowPort.Codes().empty());

  RunOnDock([&] { pcButton->SetMsgPort(cWindowPort.Port()); });
  nPopup = OpenMenu(2);
  driver.Click(OnItem(nPopup, 3));
  ASSERT_TRUE(cWindowPort.WaitFor(1, kTimeoutMs));
  driver.Sync();
  EXPECT_EQ(cWindowPort.Codes(), std::vector<int>{os::WINDOW_REQUEST_CLOSE});
}

// The row is rebuilt while a menu is open: the button goes, and its menu with it. A choice made
// just before then reaches no one.
TEST_F(WindowMenuTest, DeletingTheButtonClosesItsMenuAndDropsAPendingChoice) {
  const os::NativeWindowId nPopup = OpenMenu(2);
  ASSERT_NE(nPopup, 0u);
  const Point cOnClose = OnItem(nPopup, 3);
  // The dock's loop is held while the choice is made, so that the item's message waits in its
  // queue until the button is gone.
  std::promise<void> cChosen;
  std::future<void> cWait = cChosen.get_future();
  bool bWaited = false;
  pcDock->task = [&] {
    bWaited = cWait.wait_for(std::chrono::milliseconds(kTimeoutMs)) == std::future_status::ready;
    delete pcButton;
    pcButton = nullptr;
  };
  pcDock->PostMessage(kRunCode);
  driver.Click(cOnClose);
  EXPECT_TRUE(driver.WaitUntilGone(nPopup, kTimeoutMs));
  cChosen.set_value();
  driver.Sync();
  EXPECT_TRUE(bWaited);
  EXPECT_TRUE(cWindowPort.Codes().empty());
  EXPECT_EQ(driver.FindWindow(WINDOW_MENU_NAME), 0u);
}

TEST_F(WindowMenuTest, DeletingTheButtonWhileItsMenuIsOpenClosesThePopup) {
  ASSERT_NE(OpenMenu(2), 0u);
  RunOnDock([&] {
    delete pcButton;
    pcButton = nullptr;
  });
  EXPECT_EQ(driver.FindWindow(WINDOW_MENU_NAME), 0u);
}

}  // namespace
