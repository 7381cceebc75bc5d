// Tarvo's window row end to end on a headless sway, with real Wayland clients (the test client)
// and a virtual pointer: toplevels show as buttons in the order they came, a left click
// activates a window, the menu opens as a popup whose "Close" closes the window, and a client
// that ends leaves the row.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "dock_colours.h"
#include "piped_process.h"
#include "screenshot.h"
#include "sway_session_test.h"

namespace tarvo::test {
namespace {

// The strip's left end holds the desktop button and the separator; window buttons are wider.
constexpr int MIN_BUTTON_WIDTH = 40;

struct Span {
  int left, right;  // inclusive
  int Middle() const { return (left + right) / 2; }
};

class WaylandRowTest : public SwaySessionTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SwaySessionTest::SetUp());
    watch = std::make_unique<PipedProcess>(std::vector<std::string>{WL_TOPLEVEL_WATCH},
                                           sway().ClientEnv(), sway().WorkDir() + "/watch.log");
    ASSERT_TRUE(watch->WaitFor("watching"));
  }
  int Row() { return sway().Height() - DOCK_HEIGHT / 2; }

  // A test client's window, once the compositor has told its taskbars about it (as it told the
  // watcher: a sync of tarvo's afterwards covers it).
  std::unique_ptr<PipedProcess> Client(const std::string& title, const std::string& appId,
                                       std::vector<std::string> extra = {}) {
    std::vector<std::string> argv = {WL_TEST_CLIENT, "--title", title, "--app-id", appId};
    argv.insert(argv.end(), extra.begin(), extra.end());
    auto client =
        std::make_unique<PipedProcess>(argv, sway().ClientEnv(), sway().WorkDir() + "/client.log");
    bool ready = false;
    while (std::optional<std::string> line = client->ReadLine()) {
      if ((ready = line->rfind("ready ", 0) == 0)) break;
    }
    EXPECT_TRUE(ready) << title << " never showed";
    EXPECT_TRUE(watch->WaitFor("done " + title)) << title << " was never announced";
    return client;
  }
  PipedProcess& Pointer() {
    if (!pointer) {
      pointer =
          std::make_unique<PipedProcess>(std::vector<std::string>{WL_VIRTUAL_POINTER},
                                         sway().ClientEnv(), sway().WorkDir() + "/pointer.log");
      // The new device gives the seat a pointer: tarvo takes it up before the first motion, or
      // the compositor has no pointer of tarvo's to send that motion to.
      EXPECT_TRUE(pointer->Command("move 0 0"));
      EXPECT_TRUE(session->Sync());
    }
    return *pointer;
  }
  void Click(int x, int y, const std::string& button) {
    ASSERT_TRUE(Pointer().Command("move " + std::to_string(x) + " " + std::to_string(y)));
    ASSERT_TRUE(Pointer().Command("click " + button));
  }

  // Once tarvo has caught up: the screen.
  Screenshot Shot() {
    EXPECT_TRUE(session->Sync());
    std::optional<Screenshot> shot = Screenshot::Take(sway(), sway().WorkDir() + "/shot.png");
    EXPECT_TRUE(shot);
    return shot ? *shot : Screenshot();
  }
  // The window buttons: the runs of the strip's middle row that are not its gradient.
  static std::vector<Span> Buttons(const Screenshot& shot) {
    std::vector<Span> spans;
    const int y = shot.Height() - DOCK_HEIGHT + 15;
    int start = -1;
    for (int x = 0; x <= shot.Width(); ++x) {
      const bool background = x == shot.Width() || shot.At(x, y) == gradient_row(15);
      if (!background && start < 0) start = x;
      if (background && start >= 0) {
        if (x - start >= MIN_BUTTON_WIDTH) spans.push_back({start, x - 1});
        start = -1;
      }
    }
    return spans;
  }
  // A button's face, right of its icon and its short title.
  static uint32_t Face(const Screenshot& shot, const Span& span) {
    return shot.At(span.right - 5, shot.Height() - DOCK_HEIGHT + 15);
  }
  // Dark pixels inside a button: its title's glyphs and its icon's dark edges (the button face is
  // light); every button here has the same icon.
  static int TextPixels(const Screenshot& shot, const Span& span) {
    int dark = 0;
    for (int y = shot.Height() - DOCK_HEIGHT + 3; y < shot.Height() - 3; ++y) {
      for (int x = span.left + 3; x <= span.right - 3; ++x) {
        const uint32_t p = shot.At(x, y);
        if (((p >> 16 & 0xff) + (p >> 8 & 0xff) + (p & 0xff)) < 3 * 100) ++dark;
      }
    }
    return dark;
  }

  std::unique_ptr<PipedProcess> watch;
  std::unique_ptr<PipedProcess> pointer;
};

TEST_F(WaylandRowTest, ToplevelsShowAsButtonsInTheOrderTheyCameWithTheirTitles) {
  ASSERT_TRUE(session);
  auto shortTitle = Client("I", "e2e.short");
  auto longTitle = Client("A much longer window title", "e2e.long");
  auto middle = Client("Middle one", "e2e.middle");
  const Screenshot shot = Shot();
  const std::vector<Span> buttons = Buttons(shot);
  ASSERT_EQ(buttons.size(), 3u);
  const int a = TextPixels(shot, buttons[0]), b = TextPixels(shot, buttons[1]),
            c = TextPixels(shot, buttons[2]);
  EXPECT_GT(a, 0);
  EXPECT_GT(b, c) << "the second button does not show the longest title";
  EXPECT_GT(c, a) << "the third button does not show the middle title";

  // A new title reaches its button, and only its button.
  ASSERT_TRUE(longTitle->Command("title W"));
  ASSERT_TRUE(watch->WaitFor("done W"));
  const Screenshot after = Shot();
  const std::vector<Span> same = Buttons(after);
  ASSERT_EQ(same.size(), 3u);
  EXPECT_LT(TextPixels(after, same[1]), b);
  EXPECT_EQ(TextPixels(after, same[0]), a);
  EXPECT_EQ(TextPixels(after, same[2]), c);
}

TEST_F(WaylandRowTest, LeftClickActivatesItsWindowAndTheActiveLookFollows) {
  ASSERT_TRUE(session);
  auto first = Client("first", "e2e.first");
  auto second = Client("second", "e2e.second");  // sway focuses the newest window
  ASSERT_TRUE(second->WaitFor("activated"));
  const std::vector<Span> buttons = Buttons(Shot());
  ASSERT_EQ(buttons.size(), 2u);
  // The focused window's button shows the active look, the other one does not.
  const Screenshot before = Shot();
  const uint32_t active = Face(before, buttons[1]), inactive = Face(before, buttons[0]);
  EXPECT_NE(active, inactive);
  Click(buttons[0].Middle(), Row(), "left");
  EXPECT_TRUE(first->WaitFor("activated")) << "the first window was not activated";
  // The look follows the compositor's activated state.
  const Screenshot after = Shot();
  EXPECT_EQ(Face(after, buttons[0]), active);
  EXPECT_EQ(Face(after, buttons[1]), inactive);
}

TEST_F(WaylandRowTest, MenuOpensAsAPopupAndCloseClosesTheWindow) {
  ASSERT_TRUE(session);
  auto keep = Client("keep", "e2e.keep");
  auto victim = Client("victim", "e2e.victim");
  const Screenshot before = Shot();
  const std::vector<Span> buttons = Buttons(before);
  ASSERT_EQ(buttons.size(), 2u);
  Click(buttons[1].Middle(), Row(), "right");
  const Screenshot open = Shot();
  // The popup: the rows above the strip that changed in the button's column (from the strip at
  // the bottom it opens above the pointer, clear of the strip, whose pressed button changes too).
  int top = -1, bottom = -1;
  const int column = buttons[1].Middle() + 5;
  for (int y = 0; y < open.Height() - DOCK_HEIGHT; ++y) {
    if (open.At(column, y) == before.At(column, y)) continue;
    if (top < 0) top = y;
    bottom = y;
  }
  ASSERT_GE(top, 0) << "no menu opened";
  EXPECT_LT(top, open.Height() - DOCK_HEIGHT) << "the menu does not rise above the strip";
  EXPECT_GT(bottom - top, 20) << "the menu is too small for three items";
  // "Minimize", "Top", "Close": the last of three items.
  Click(column, bottom - (bottom - top) / 6, "left");
  EXPECT_TRUE(session->Sync());
  EXPECT_TRUE(victim->WaitFor("close-requested"));
  const std::optional<int> status = victim->WaitExit();
  ASSERT_TRUE(status);
  ASSERT_TRUE(watch->WaitFor("closed victim"));
  // The cursor, which screenshots show, out of the way of the rows where the menu was.
  ASSERT_TRUE(Pointer().Command("move 0 0"));
  const Screenshot after = Shot();
  EXPECT_EQ(Buttons(after).size(), 1u) << "the closed window keeps its button";
  for (int y = top; y < after.Height() - DOCK_HEIGHT; ++y) {
    EXPECT_EQ(after.At(column, y), before.At(column, y)) << "the menu is still there at row " << y;
  }
}

TEST_F(WaylandRowTest, PressOutsideTheMenuDismissesIt) {
  ASSERT_TRUE(session);
  auto client = Client("only", "e2e.only");
  const Screenshot before = Shot();
  const std::vector<Span> buttons = Buttons(before);
  ASSERT_EQ(buttons.size(), 1u);
  const int column = buttons[0].Middle() + 5;
  Click(buttons[0].Middle(), Row(), "right");
  const Screenshot open = Shot();
  bool changed = false;
  for (int y = 0; y < open.Height() - DOCK_HEIGHT; ++y)
    changed |= open.At(column, y) != before.At(column, y);
  ASSERT_TRUE(changed) << "no menu opened";
  Click(10, 10, "left");
  const Screenshot after = Shot();
  for (int y = 0; y < after.Height() - DOCK_HEIGHT; ++y) {
    ASSERT_EQ(after.At(column, y), before.At(column, y)) << "the menu is still there at row " << y;
  }
  EXPECT_EQ(Buttons(after).size(), 1u);
}

TEST_F(WaylandRowTest, ClientThatEndsLeavesTheRow) {
  ASSERT_TRUE(session);
  auto stays = Client("stays", "e2e.stays");
  auto goes = Client("goes", "e2e.goes");
  ASSERT_EQ(Buttons(Shot()).size(), 2u);
  ASSERT_TRUE(goes->Command("quit"));
  ASSERT_TRUE(goes->WaitExit());
  ASSERT_TRUE(watch->WaitFor("closed goes"));
  EXPECT_EQ(Buttons(Shot()).size(), 1u);
  ASSERT_TRUE(stays->Command("quit"));
  ASSERT_TRUE(stays->WaitExit());
  ASSERT_TRUE(watch->WaitFor("closed stays"));
  EXPECT_TRUE(Buttons(Shot()).empty());
}

}  // namespace
}  // namespace tarvo::test
