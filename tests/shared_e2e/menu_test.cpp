// A window button's menu on every kind of session: a right click opens it above the strip,
// "Close" chosen with a click closes the window, and a press outside the menu dismisses it.
#include <gtest/gtest.h>

#include "dock_colours.h"
#include "row_buttons.h"
#include "session_test.h"

namespace tarvo::test {
namespace {

// A menu that holds "Minimize", "Top" and "Close" is at least this high.
constexpr int MIN_MENU_HEIGHT = 20;

class MenuTest : public EverySessionTest<> {
 protected:
  std::vector<RowButton> Buttons() { return row_buttons(session->Strip()); }
  // Opens the menu of `button`; its frame, checked for what a user sees of it.
  std::optional<Rect> OpenMenu(const RowButton& button) {
    const std::optional<Rect> menu = session->OpenMenu(button.Middle());
    EXPECT_TRUE(menu) << "no menu opened";
    if (!menu) return menu;
    // Opened above the press, clear of it.
    EXPECT_LT(menu->Bottom(), session->Height() - DOCK_HEIGHT / 2);
    EXPECT_GE(menu->y, 0);
    EXPECT_GT(menu->height, MIN_MENU_HEIGHT) << "the menu is too small for its three items";
    return menu;
  }
};

TEST_P(MenuTest, CloseChosenWithAClickClosesTheWindow) {
  ASSERT_TRUE(session);
  auto keep = session->OpenClient("keep");
  auto victim = session->OpenClient("victim");
  ASSERT_TRUE(keep && victim);
  const std::vector<RowButton> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 2u);
  const std::optional<Rect> menu = OpenMenu(buttons[1]);
  ASSERT_TRUE(menu);
  // "Close" is the last of the three items.
  session->Click(menu->x + menu->width / 2, menu->Bottom() - menu->height / 6, MouseButton::Left);
  EXPECT_TRUE(victim->WaitClosed()) << "the window asked to close is still there";
  EXPECT_TRUE(session->WaitMenuGone());
  EXPECT_EQ(Buttons().size(), 1u) << "the closed window keeps its button";
}

TEST_P(MenuTest, PressOutsideTheMenuDismissesIt) {
  ASSERT_TRUE(session);
  auto only = session->OpenClient("only");
  ASSERT_TRUE(only);
  const std::vector<RowButton> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 1u);
  ASSERT_TRUE(OpenMenu(buttons[0]));
  session->Click(10, 10, MouseButton::Left);
  EXPECT_TRUE(session->WaitMenuGone());
  EXPECT_EQ(Buttons().size(), 1u) << "the press outside the menu chose from it";
}

INSTANTIATE_TEST_SUITE_P(Kinds, MenuTest, ::testing::ValuesIn(session_kinds()), kind_name);

}  // namespace
}  // namespace tarvo::test
