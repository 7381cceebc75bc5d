// The dock role on X: the manager selection _OS_DOCK_S0 against another client of the test's
// that owns it, asks for it, or takes it away, as ICCCM describes manager selections.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>

#include "backends/x11/display/x11_display.h"
#include "x_client.h"
#include "x_server.h"

namespace os {
namespace {

using tarvo::test::WATCHDOG;
using tarvo::test::XClient;
using tarvo::test::XServer;

class DockSelectionTest : public ::testing::Test {
 protected:
  DockSelectionTest()
      : server(), x(server.Name()), display(std::make_unique<X11Display>(server.Name().c_str())) {
    selection = x.Atom("_OS_DOCK_S0");
  }

  xcb_window_t Owner() {
    xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(
        x.get(), xcb_get_selection_owner(x.get(), selection), nullptr);
    const xcb_window_t owner = r ? r->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(r);
    return owner;
  }
  // Another program holding the role: a window of the test's own owns the selection.
  xcb_window_t HoldElsewhere() {
    const xcb_window_t window = x.CreateHidden();
    xcb_set_selection_owner(x.get(), window, selection, XCB_CURRENT_TIME);
    EXPECT_EQ(Owner(), window);
    return window;
  }
  // Waits for an event of `type` (response type without the sent bit) that `match` accepts.
  bool WaitForEvent(uint8_t type, const std::function<bool(const xcb_generic_event_t&)>& match) {
    bool seen = false;
    return x.WaitUntil([&] { return seen; }, WATCHDOG,
                       [&](const xcb_generic_event_t& e) {
                         if ((e.response_type & 0x7f) == type && match(e)) seen = true;
                       });
  }

  XServer server;
  XClient x;
  std::unique_ptr<X11Display> display;
  xcb_atom_t selection = XCB_ATOM_NONE;
};

TEST_F(DockSelectionTest, FreeRoleIsTakenAndAnnouncedWithAServerTimestamp) {
  x.SelectInput(x.Root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY);
  ASSERT_EQ(display->ClaimDock(false, {}), DockClaim::GRANTED);
  const xcb_window_t owner = Owner();
  EXPECT_NE(owner, xcb_window_t{XCB_WINDOW_NONE});
  EXPECT_TRUE(WaitForEvent(XCB_CLIENT_MESSAGE, [&](const xcb_generic_event_t& e) {
    const auto& m = reinterpret_cast<const xcb_client_message_event_t&>(e);
    return m.type == x.Atom("MANAGER") && m.window == x.Root() && m.data.data32[0] != 0 &&
           m.data.data32[1] == selection && m.data.data32[2] == owner;
  })) << "no MANAGER announcement with a real timestamp";
}

TEST_F(DockSelectionTest, RoleHeldElsewhereIsLeftAloneWithoutReplace) {
  const xcb_window_t holder = HoldElsewhere();
  EXPECT_EQ(display->ClaimDock(false, {}), DockClaim::HELD_ELSEWHERE);
  EXPECT_EQ(Owner(), holder);
  // The same outcome when asked again: one claim per display.
  EXPECT_EQ(display->ClaimDock(true, {}), DockClaim::HELD_ELSEWHERE);
  EXPECT_EQ(Owner(), holder);
}

TEST_F(DockSelectionTest, ReplaceTakesTheRoleOnlyOnceTheHolderHasGone) {
  const xcb_window_t holder = HoldElsewhere();
  std::future<DockClaim> claim =
      std::async(std::launch::async, [this] { return display->ClaimDock(true, {}); });
  ASSERT_TRUE(WaitForEvent(XCB_SELECTION_CLEAR, [&](const xcb_generic_event_t& e) {
    const auto& c = reinterpret_cast<const xcb_selection_clear_event_t&>(e);
    return c.owner == holder && c.selection == selection;
  })) << "the holder was not told to leave";
  // The holder has not gone yet, so the claim still waits.
  EXPECT_EQ(claim.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  xcb_destroy_window(x.get(), holder);
  xcb_flush(x.get());
  ASSERT_EQ(claim.wait_for(WATCHDOG), std::future_status::ready);
  EXPECT_EQ(claim.get(), DockClaim::GRANTED);
  EXPECT_NE(Owner(), xcb_window_t{XCB_WINDOW_NONE});
  EXPECT_NE(Owner(), holder);
}

TEST_F(DockSelectionTest, ReplaceOfAHolderThatIsGoneAlreadyDoesNotWait) {
  const xcb_window_t holder = HoldElsewhere();
  // A window that owns a selection gives it up when destroyed; the claim finds no owner then, or
  // an owner that is gone, and neither may make it wait.
  xcb_destroy_window(x.get(), holder);
  xcb_flush(x.get());
  std::future<DockClaim> claim =
      std::async(std::launch::async, [this] { return display->ClaimDock(true, {}); });
  ASSERT_EQ(claim.wait_for(WATCHDOG), std::future_status::ready);
  EXPECT_EQ(claim.get(), DockClaim::GRANTED);
}

// Several Tarvos that replace the running one at once: one that takes the role and loses it to a
// later one while its holder is still going has been replaced before it showed anything. It
// waits for its holder all the same (the later one may be waiting for it alone), then ends as
// replaced instead of starting.
TEST_F(DockSelectionTest, ReplaceThatLosesTheRoleWhileTheHolderGoesEndsReplacedAfterTheHolder) {
  const xcb_window_t holder = HoldElsewhere();
  std::promise<void> lost;
  std::future<DockClaim> claim = std::async(
      std::launch::async, [&] { return display->ClaimDock(true, [&] { lost.set_value(); }); });
  ASSERT_TRUE(WaitForEvent(XCB_SELECTION_CLEAR, [&](const xcb_generic_event_t& e) {
    const auto& c = reinterpret_cast<const xcb_selection_clear_event_t&>(e);
    return c.owner == holder && c.selection == selection;
  })) << "the holder was not told to leave";
  HoldElsewhere();  // a later claim takes the role
  ASSERT_EQ(lost.get_future().wait_for(WATCHDOG), std::future_status::ready);
  // Its holder has not gone yet, so the claim still waits.
  EXPECT_EQ(claim.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  xcb_destroy_window(x.get(), holder);
  xcb_flush(x.get());
  ASSERT_EQ(claim.wait_for(WATCHDOG), std::future_status::ready);
  EXPECT_EQ(claim.get(), DockClaim::TAKEN_MEANWHILE);
}

// A program that ends leaves nothing of its own in the window manager's queue: leaving asks the
// window manager for the frame extents of the role's window and waits for the answer, which the
// window manager gives once it has handled every earlier request.
TEST_F(DockSelectionTest, LeavingWaitsUntilTheWindowManagerAnswers) {
  ASSERT_EQ(display->ClaimDock(false, {}), DockClaim::GRANTED);
  // A window manager of the test's own, which lists the request and answers when the test says.
  const xcb_atom_t request = x.Atom("_NET_REQUEST_FRAME_EXTENTS");
  x.SetProperty32(x.Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {x.CreateHidden()});
  x.SetProperty32(x.Root(), "_NET_SUPPORTED", XCB_ATOM_ATOM, {request});
  x.SelectInput(x.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
  std::future<void> leave = std::async(std::launch::async, [this] { display->LeaveDock(); });
  xcb_window_t asked = XCB_WINDOW_NONE;
  ASSERT_TRUE(WaitForEvent(XCB_CLIENT_MESSAGE, [&](const xcb_generic_event_t& e) {
    const auto& m = reinterpret_cast<const xcb_client_message_event_t&>(e);
    if (m.type == request) asked = m.window;
    return m.type == request;
  })) << "the window manager was not asked";
  EXPECT_EQ(leave.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  x.SetProperty32(asked, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, {0, 0, 0, 0});
  EXPECT_EQ(leave.wait_for(WATCHDOG), std::future_status::ready);
}

TEST_F(DockSelectionTest, RoleTakenAwayRunsTheLostCallbackOnce) {
  std::promise<void> lost;
  int calls = 0;
  ASSERT_EQ(display->ClaimDock(false,
                               [&] {
                                 if (++calls == 1) lost.set_value();
                               }),
            DockClaim::GRANTED);
  HoldElsewhere();
  ASSERT_EQ(lost.get_future().wait_for(WATCHDOG), std::future_status::ready);
  // Taken back and lost again: the role was claimed once, so it is lost once.
  ASSERT_EQ(display->ClaimDock(true, {}), DockClaim::HELD_ELSEWHERE);
  display.reset();  // the reader has handled everything it got when it has stopped
  EXPECT_EQ(calls, 1);
}

TEST_F(DockSelectionTest, ConversionRequestsAreRefused) {
  ASSERT_EQ(display->ClaimDock(false, {}), DockClaim::GRANTED);
  const xcb_window_t requestor = x.CreateHidden();
  xcb_convert_selection(x.get(), requestor, selection, x.Atom("TARGETS"), x.Atom("_TEST_TARGETS"),
                        XCB_CURRENT_TIME);
  xcb_flush(x.get());
  EXPECT_TRUE(WaitForEvent(XCB_SELECTION_NOTIFY, [&](const xcb_generic_event_t& e) {
    const auto& n = reinterpret_cast<const xcb_selection_notify_event_t&>(e);
    return n.requestor == requestor && n.selection == selection &&
           n.property == xcb_atom_t{XCB_ATOM_NONE};
  }));
}

TEST_F(DockSelectionTest, RoleIsGivenUpWithTheDisplay) {
  ASSERT_EQ(display->ClaimDock(false, {}), DockClaim::GRANTED);
  display.reset();
  EXPECT_EQ(Owner(), xcb_window_t{XCB_WINDOW_NONE});
}

}  // namespace
}  // namespace os
