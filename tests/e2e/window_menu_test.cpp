// A window button's menu end to end, under openbox with a real xterm, driven through XTEST: the
// press that opens the menu and a tremble of its release choose nothing, Escape closes the menu,
// the menu speaks the language of tarvo's locale, and a window whose window manager does not let
// the user minimize or close it (_NET_WM_ALLOWED_ACTIONS) gets those items greyed out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "capture.h"
#include "gui/default_colors.h"
#include "gui/menu.h"
#include "gui/menu_separator.h"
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
  bool WaitListed(bool listed) { return session->WaitListed(window, listed); }
  bool WaitMenu(bool shown) {
    x().SelectInput(x().Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    return x().WaitUntil([&] { return (session->Menu() != XCB_WINDOW_NONE) == shown; });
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
    return x().RootGeometry(session->Menu());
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
  const xcb_window_t menu = session->Menu();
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
  const std::optional<Capture> shot =
      capture(x().get(), session->Menu(), 0, 0, frame->width, frame->height);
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

struct RefusedCase {
  const char* name;
  std::vector<std::string> allowed;  // _NET_WM_ALLOWED_ACTIONS as the window manager narrows it
  bool minimize, close;              // whether the menu lets the user choose them
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusedActionsTest : public WindowMenuTest,
                           public ::testing::WithParamInterface<RefusedCase> {
 protected:
  // Pixels of one colour in rows [top, bottom) of a captured menu.
  static int Count(const Capture& menu, int top, int bottom, int colour) {
    const uint32_t rgb = os::get_default_color(colour).Pack() & 0xffffff;
    int n = 0;
    for (int y = top; y < bottom; ++y) {
      for (int px = 0; px < menu.width; ++px) n += (menu.At(px, y) & 0xffffff) == rgb;
    }
    return n;
  }
};

TEST_P(RefusedActionsTest, GreysOutWhatTheWindowManagerDoesNotAllow) {
  const RefusedCase& c = GetParam();
  ASSERT_TRUE(session);
  // openbox sets the window's allowed actions as it takes the window; it allows every one to an
  // xterm, so the test narrows them as a window manager that refuses some would. openbox
  // sets them again only when the window's type or state changes, which nothing here does.
  x().SelectInput(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
  ASSERT_TRUE(
      x().WaitUntil([&] { return x().Property32(window, "_NET_WM_ALLOWED_ACTIONS").has_value(); }));
  std::vector<uint32_t> allowed;
  for (const std::string& action : c.allowed) allowed.push_back(x().Atom(action));
  x().SetProperty32(window, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM, allowed);
  ASSERT_TRUE(session->Sync());

  const std::optional<Geometry> frame = OpenMenu();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(session->Sync());
  const std::optional<Capture> menu =
      capture(x().get(), x().Root(), frame->x, frame->y, frame->width, frame->height);
  ASSERT_TRUE(menu);
  // Three text items of one height and the separator between the borders.
  const int border = int(os::Menu::kBorder);
  const int item = (frame->height - 2 * border - int(os::MenuSeparator::kThickness)) / 3;
  const struct {
    const char* label;
    int top;
    bool enabled;
  } items[] = {{"Minimize", border, c.minimize},
               {"Top", border + item, true},
               {"Close", frame->height - border - item, c.close}};
  for (const auto& i : items) {
    SCOPED_TRACE(i.label);
    const int text = Count(*menu, i.top, i.top + item, os::COLOR_MENU_TEXT);
    const int greyed = Count(*menu, i.top, i.top + item, os::COLOR_DISABLED_TEXT);
    EXPECT_EQ(text > 0, i.enabled);
    EXPECT_EQ(greyed > 0, !i.enabled);
  }

  // A click on the refused item leaves the menu open and the window as it is.
  const int refusedTop = c.minimize ? items[2].top : items[0].top;
  x().MovePointer(frame->x + frame->width / 2, frame->y + refusedTop + item / 2);
  x().Button(LEFT, true);
  x().Button(LEFT, false);
  ASSERT_TRUE(session->Sync());
  EXPECT_NE(session->Menu(), XCB_WINDOW_NONE) << "a refused item was chosen";
  EXPECT_TRUE(contains(x().Property32(x().Root(), "_NET_CLIENT_LIST"), window));
  EXPECT_FALSE(contains(x().Property32(window, "_NET_WM_STATE"), x().Atom("_NET_WM_STATE_HIDDEN")));
}

INSTANTIATE_TEST_SUITE_P(
    Functions, RefusedActionsTest,
    ::testing::Values(
        RefusedCase{"no_minimize", {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"}, false, true},
        RefusedCase{"no_close", {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_MINIMIZE"}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::test
