// What only KWin gives a taskbar on Wayland, end to end on a headless KWin: virtual desktops (the
// row shows the current desktop's windows and follows a switch; a window on all desktops shows on
// each), a window that demands attention, one that skips the taskbar, a window's icon geometry
// (where it minimizes to) on its button, and the one line a tarvo gets that no installed desktop
// entry grants KWin's window management.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dock_colours.h"
#include "kwin_session.h"
#include "row_buttons.h"
#include "session_test.h"

namespace tarvo::test {
namespace {

class KWinTest : public SessionTest<KWinSession> {
 protected:
  void SetUp() override { Start(); }
  std::vector<RowButton> Buttons() { return row_buttons(session->Strip()); }
  // Runs a KWin script on the window titled `title` (as `c`).
  void OnWindow(const std::string& title, const std::string& action) {
    session->KWin().RunOnWindow(title, action);
  }
};

TEST_F(KWinTest, TheRowShowsTheCurrentDesktopsWindowsAndFollowsASwitch) {
  ASSERT_TRUE(session);
  auto first = session->OpenClient("I");
  ASSERT_TRUE(first);
  const std::vector<RowButton> onFirst = Buttons();
  ASSERT_EQ(onFirst.size(), 1u);

  // A window opened while the second desktop is current lives there.
  session->KWin().SwitchDesktop(2);
  auto second = session->OpenClient("A much longer window title");
  ASSERT_TRUE(second);
  const std::vector<RowButton> onSecond = Buttons();
  ASSERT_EQ(onSecond.size(), 1u) << "the first desktop's window is in the second's row";
  EXPECT_GT(onSecond[0].ink, onFirst[0].ink) << "the second desktop's row shows another window";

  session->KWin().SwitchDesktop(1);
  const std::vector<RowButton> back = Buttons();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].ink, onFirst[0].ink) << "back on the first desktop, its window's button";
}

TEST_F(KWinTest, AWindowOnAllDesktopsShowsOnEach) {
  ASSERT_TRUE(session);
  auto everywhere = session->OpenClient("everywhere");
  ASSERT_TRUE(everywhere);
  OnWindow("everywhere", "c.onAllDesktops = true;");
  session->KWin().SwitchDesktop(2);
  EXPECT_EQ(Buttons().size(), 1u) << "the window on all desktops is not in the second's row";
  session->KWin().SwitchDesktop(1);
  EXPECT_EQ(Buttons().size(), 1u);
}

TEST_F(KWinTest, AttentionGivesTheUrgentLookAndSkippingTheTaskbarTakesTheButton) {
  ASSERT_TRUE(session);
  auto calm = session->OpenClient("calm");
  auto needy = session->OpenClient("needy");
  ASSERT_TRUE(calm && needy);
  ASSERT_TRUE(session->Activate(*calm));  // KWin ends a demand for attention of the active one
  OnWindow("needy", "c.demandsAttention = true;");
  std::vector<RowButton> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[1].face, URGENT_BUTTON_FACE);
  EXPECT_NE(buttons[0].face, URGENT_BUTTON_FACE);

  OnWindow("needy", "c.skipTaskbar = true;");
  buttons = Buttons();
  ASSERT_EQ(buttons.size(), 1u) << "a window that skips the taskbar keeps its button";
  OnWindow("needy", "c.skipTaskbar = false;");
  EXPECT_EQ(Buttons().size(), 2u) << "it gets its button back";
}

// KWin takes the button's rectangle on the strip as the window's icon geometry, in screen
// coordinates. The script that reads it takes the window off taskbars only where it is the
// button's rectangle, so that the row shows the answer.
TEST_F(KWinTest, AWindowsIconGeometryIsItsButton) {
  ASSERT_TRUE(session);
  auto only = session->OpenClient("only");
  ASSERT_TRUE(only);
  const std::vector<RowButton> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 1u);
  // The button's frame spans the row inside its border of one pixel.
  const std::string is =
      "c.iconGeometry.x == " + std::to_string(buttons[0].left) +
      " && c.iconGeometry.y == " + std::to_string(session->Height() - DOCK_HEIGHT + 1) +
      " && c.iconGeometry.width == " + std::to_string(buttons[0].right - buttons[0].left + 1) +
      " && c.iconGeometry.height == " + std::to_string(DOCK_HEIGHT - 2);
  OnWindow("only", "if (" + is + ") c.skipTaskbar = true;");
  EXPECT_TRUE(Buttons().empty()) << "KWin's icon geometry of the window is not its button";
}

TEST(KWinGrantTest, WithoutAnEntryThatGrantsWindowManagementOneLineSaysWhatIsMissing) {
  SessionOptions options;
  KWinOptions kwin;
  kwin.grantTarvo = false;
  std::unique_ptr<KWinSession> session;
  try {
    session = std::make_unique<KWinSession>(options, kwin);
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  auto window = session->OpenClient("unseen");
  ASSERT_TRUE(window);
  EXPECT_TRUE(row_buttons(session->Strip()).empty()) << "a window shows without the grant";
  EXPECT_EQ(session->Output(),
            "tarvo: KWin does not grant org_kde_plasma_window_management to this program: no "
            "windows to list; install its desktop entry, whose X-KDE-Wayland-Interfaces names "
            "the interface and whose Exec= is this program's absolute path, then restart the "
            "session (see the manual page)\n");
  EXPECT_TRUE(session->Process().Running());
}

}  // namespace
}  // namespace tarvo::test
