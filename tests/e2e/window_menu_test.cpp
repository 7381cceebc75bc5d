// A window button's menu end to end, under openbox with a real xterm, driven through XTEST: the
// press that opens the menu and a tremble of its release choose nothing, Escape closes the menu,
// "Close" chosen with a click closes the window, and the menu speaks the language of tarvo's
// locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

constexpr uint32_t XK_ESCAPE = 0xff1b;
constexpr int RIGHT = 3, LEFT = 1;
// The menu's raised frame, and a row well inside its last item, "Close".
constexpr int MENU_BORDER = 2;
constexpr int INTO_LAST_ITEM = MENU_BORDER + 4;

bool contains(const std::optional<std::vector<uint32_t>>& items, uint32_t item) {
  return items && std::find(items->begin(), items->end(), item) != items->end();
}

class WindowMenuTest : public TarvoSessionTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Start(XServerOptions{}, nullptr, tarvoEnv));
    ChildOptions child;
    child.argv = {"xterm", "-T", "menu xterm"};
    child.env = {"DISPLAY=" + session->Server().Name()};
    xterm = std::make_unique<ChildProcess>(child);
    window = x().WaitForClass("xterm");
    ASSERT_NE(window, XCB_WINDOW_NONE);
    ASSERT_TRUE(WaitListed(true));
    ASSERT_TRUE(session->Sync());
  }
  bool WaitListed(bool listed) {
    x().SelectInput(x().Root(),
                    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    return x().WaitUntil(
        [&] { return contains(x().Property32(x().Root(), "_NET_CLIENT_LIST"), window) == listed; });
  }
  // The dock's menu popup while it is on the screen, else none.
  xcb_window_t Menu() {
    auto tree = xcb_query_tree_reply(x().get(), xcb_query_tree(x().get(), x().Root()), nullptr);
    if (tree == nullptr) return XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    xcb_window_t found = XCB_WINDOW_NONE;
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
      if (x().PropertyBytes(children[i], "_NET_WM_NAME") == "windowmenu" &&
          x().IsViewable(children[i])) {
        found = children[i];
      }
    }
    free(tree);
    return found;
  }
  bool WaitMenu(bool shown) {
    return x().WaitUntil([&] { return (Menu() != XCB_WINDOW_NONE) == shown; });
  }
  // The press point on the window's button: the middle of the strip, where a single button lies.
  int PressX() { return x().ScreenWidth() / 2; }
  int PressY() { return x().ScreenHeight() - DOCK_HEIGHT / 2; }

  // Opens the menu with a click of the right button on the window's button; its frame.
  std::optional<Geometry> OpenMenu() {
    x().MovePointer(PressX(), PressY());
    x().Button(RIGHT, true);
    x().Button(RIGHT, false);
    if (!WaitMenu(true)) return std::nullopt;
    return x().RootGeometry(Menu());
  }

  std::vector<std::string> tarvoEnv;  // added to tarvo's environment
  std::unique_ptr<ChildProcess> xterm;
  xcb_window_t window = XCB_WINDOW_NONE;
};

// The extents of the lines of text on a captured menu, top to bottom: each run of rows with ink
// (pixels other than the menu's face) at least MIN_TEXT_ROWS high, as far as its ink reaches
// across; thinner runs are the separator.
constexpr int MIN_TEXT_ROWS = 5;
std::vector<int> TextWidths(const Capture& shot) {
  const uint32_t face = shot.At(MENU_BORDER + 1, MENU_BORDER + 1);
  std::vector<int> widths;
  int runRows = 0, left = shot.width, right = -1;
  for (int y = MENU_BORDER; y <= shot.height - MENU_BORDER; ++y) {
    int rowLeft = shot.width, rowRight = -1;
    for (int x = MENU_BORDER; y < shot.height - MENU_BORDER && x < shot.width - MENU_BORDER; ++x) {
      if (shot.At(x, y) != face) rowLeft = std::min(rowLeft, x), rowRight = std::max(rowRight, x);
    }
    if (rowRight >= 0) {
      ++runRows, left = std::min(left, rowLeft), right = std::max(right, rowRight);
      continue;
    }
    if (runRows >= MIN_TEXT_ROWS) widths.push_back(right - left + 1);
    runRows = 0, left = shot.width, right = -1;
  }
  return widths;
}

TEST_F(WindowMenuTest, ATrembleOfTheOpeningPressChoosesNothingAndEscapeCloses) {
  ASSERT_TRUE(session);
  x().MovePointer(PressX(), PressY());
  x().Button(RIGHT, true);
  ASSERT_TRUE(WaitMenu(true));
  const xcb_window_t menu = Menu();
  const std::optional<Geometry> frame = x().RootGeometry(menu);
  ASSERT_TRUE(frame);
  // Opened above the strip's press, clear of it.
  EXPECT_LT(frame->y + frame->height - 1, PressY());
  // Three pixels up, towards the menu, and let go.
  x().MovePointer(PressX(), PressY() - 3);
  x().Button(RIGHT, false);
  ASSERT_TRUE(session->Sync());
  EXPECT_TRUE(x().IsViewable(menu)) << "the release closed the menu";
  EXPECT_TRUE(contains(x().Property32(x().Root(), "_NET_CLIENT_LIST"), window));
  EXPECT_TRUE(xterm->Running());

  x().Key(x().Keycode(XK_ESCAPE), true);
  x().Key(x().Keycode(XK_ESCAPE), false);
  EXPECT_TRUE(WaitMenu(false));
  ASSERT_TRUE(session->Sync());
  EXPECT_TRUE(contains(x().Property32(x().Root(), "_NET_CLIENT_LIST"), window));
  EXPECT_TRUE(xterm->Running());
}

TEST_F(WindowMenuTest, CloseChosenWithAClickClosesTheWindow) {
  ASSERT_TRUE(session);
  const std::optional<Geometry> frame = OpenMenu();
  ASSERT_TRUE(frame);
  x().MovePointer(frame->x + frame->width / 2, frame->y + frame->height - INTO_LAST_ITEM);
  x().Button(LEFT, true);
  x().Button(LEFT, false);
  EXPECT_TRUE(WaitMenu(false));
  EXPECT_TRUE(WaitListed(false)) << "the window asked to close is still there";
}

// The menu in the language of the locale tarvo runs in: in English "Minimize" is its widest label
// and "Top" its narrowest; in German "In den Vordergrund" (Top) is the widest.
struct LanguageCase {
  const char* locale;
  size_t widestItem;  // of the three commands
};
void PrintTo(const LanguageCase& c, std::ostream* out) {
  *out << c.locale;
}

class WindowMenuLanguageTest : public WindowMenuTest,
                               public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void SetUp() override {
    tarvoEnv = {std::string("LANG=") + GetParam().locale};
    WindowMenuTest::SetUp();
  }
};

TEST_P(WindowMenuLanguageTest, LabelsItsCommandsInTheLanguageOfTheLocale) {
  ASSERT_TRUE(session);
  const std::optional<Geometry> frame = OpenMenu();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(session->Sync());
  const std::optional<Capture> shot = capture(x().get(), Menu(), 0, 0, frame->width, frame->height);
  ASSERT_TRUE(shot);
  const std::vector<int> widths = TextWidths(*shot);
  ASSERT_EQ(widths.size(), 3u) << "not three lines of text on the menu";
  EXPECT_EQ(std::max_element(widths.begin(), widths.end()) - widths.begin(),
            std::ptrdiff_t(GetParam().widestItem))
      << widths[0] << " " << widths[1] << " " << widths[2];
  // Whatever the language, the chosen command does what it says.
  x().MovePointer(frame->x + frame->width / 2, frame->y + frame->height - INTO_LAST_ITEM);
  x().Button(LEFT, true);
  x().Button(LEFT, false);
  EXPECT_TRUE(WaitListed(false)) << "the window asked to close is still there";
}

INSTANTIATE_TEST_SUITE_P(Locales, WindowMenuLanguageTest,
                         ::testing::Values(LanguageCase{"C.UTF-8", 0},
                                           LanguageCase{"de_DE.UTF-8", 1}),
                         [](const auto& info) {
                           std::string name = info.param.locale;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace tarvo::test
