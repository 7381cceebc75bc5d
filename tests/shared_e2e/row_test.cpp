// The window row on every kind of session, with real client windows: windows show as buttons in
// the order they came with their titles, a window there before tarvo gets one too, a client that
// ends leaves the row, and a left click activates its window, the active look following the
// display system's active window.
#include <gtest/gtest.h>

#include <memory>

#include "dock_colours.h"
#include "row_buttons.h"
#include "session_test.h"

namespace tarvo::test {
namespace {

class RowTest : public EverySessionTest<> {
 protected:
  std::vector<RowButton> Buttons() { return row_buttons(session->Strip()); }
  // Whether the row has no button: the strip's middle column shows only its gradient.
  bool RowEmpty() {
    const Pixels strip = session->Strip();
    for (int y = 0; y < DOCK_HEIGHT - 1; ++y) {
      if (strip.At(strip.width / 2, y) != gradient_row(y)) return false;
    }
    return row_buttons(strip).empty();
  }
  // The faces of the buttons, left to right.
  std::vector<uint32_t> Faces() {
    std::vector<uint32_t> faces;
    for (const RowButton& b : Buttons()) faces.push_back(b.face);
    return faces;
  }
};

TEST_P(RowTest, WindowsShowAsButtonsInTheOrderTheyCameWithTheirTitles) {
  ASSERT_TRUE(session);
  auto shortTitle = session->OpenClient("I");
  auto longTitle = session->OpenClient("A much longer window title");
  auto middle = session->OpenClient("Middle one");
  ASSERT_TRUE(shortTitle && longTitle && middle);
  // The active window's title is drawn otherwise: the other two are compared.
  ASSERT_TRUE(session->Activate(*longTitle));
  const std::vector<RowButton> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 3u);
  const int a = buttons[0].ink, b = buttons[1].ink, c = buttons[2].ink;
  EXPECT_GT(a, 0);
  EXPECT_GT(b, c) << "the second button does not show the longest title";
  EXPECT_GT(c, a) << "the third button does not show the middle title";

  // A new title reaches its button, and only its button.
  ASSERT_TRUE(longTitle->SetTitle("W"));
  const std::vector<RowButton> retitled = Buttons();
  ASSERT_EQ(retitled.size(), 3u);
  EXPECT_LT(retitled[1].ink, b);
  EXPECT_EQ(retitled[0].title, buttons[0].title);
  EXPECT_EQ(retitled[2].title, buttons[2].title);

  // A button shows its window's title and nothing else: given the title another window had, it
  // looks as that window's button did (once that window has gone: KWin tells two windows of one
  // title apart by a suffix).
  ASSERT_TRUE(middle->End());
  ASSERT_TRUE(shortTitle->SetTitle("Middle one"));
  const std::vector<RowButton> twins = Buttons();
  ASSERT_EQ(twins.size(), 2u);
  EXPECT_EQ(twins[0].title, buttons[2].title);
  EXPECT_NE(twins[0].title, buttons[0].title);
}

TEST_P(RowTest, WindowsKeepTheirButtonsUntilTheirClientsEnd) {
  std::unique_ptr<ClientWindow> early;
  SessionOptions options;
  options.beforeTarvo = [&](Session& s) { early = s.OpenClient("early"); };
  StartKind(options);
  ASSERT_TRUE(session);
  ASSERT_TRUE(early);
  EXPECT_EQ(Buttons().size(), 1u) << "the window there at start-up has no button";

  auto late = session->OpenClient("late");
  ASSERT_TRUE(late);
  EXPECT_EQ(Buttons().size(), 2u) << "a window opened later has no button";

  ASSERT_TRUE(early->End());
  EXPECT_EQ(Buttons().size(), 1u) << "the ended client's window keeps its button";
  ASSERT_TRUE(late->End());
  EXPECT_TRUE(RowEmpty()) << "the last ended client's window keeps its button";
}

TEST_P(RowTest, LeftClickActivatesItsWindowAndTheActiveLookFollows) {
  ASSERT_TRUE(session);
  auto left = session->OpenClient("left");
  auto right = session->OpenClient("right");
  ASSERT_TRUE(left && right);
  // Activated from elsewhere, as a pager (or the user through the display system) does it.
  ASSERT_TRUE(session->Activate(*left));
  EXPECT_EQ(Faces(), (std::vector<uint32_t>{ACTIVE_BUTTON_FACE, BUTTON_FACE}));
  const Pixels leftActive = session->Strip();
  ASSERT_TRUE(session->Activate(*right));
  const std::vector<RowButton> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].face, BUTTON_FACE);
  EXPECT_EQ(buttons[1].face, ACTIVE_BUTTON_FACE);

  // A click on the left button brings its window to the front, and the look follows, back to
  // what it was to the pixel once the pointer has left the strip.
  session->Click(buttons[0].Middle(), session->Height() - DOCK_HEIGHT / 2, MouseButton::Left);
  ASSERT_TRUE(session->WaitActive(*left)) << "the clicked button's window was not activated";
  EXPECT_EQ(Faces(), (std::vector<uint32_t>{ACTIVE_BUTTON_FACE, BUTTON_FACE}));
  session->MovePointer(session->Width() / 2, session->Height() / 2);
  EXPECT_EQ(session->Strip(), leftActive) << "the look did not come back as it was";
}

INSTANTIATE_TEST_SUITE_P(Kinds, RowTest, ::testing::ValuesIn(session_kinds()), kind_name);

}  // namespace
}  // namespace tarvo::test
