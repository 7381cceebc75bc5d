// os::Menu on the headless display: its items and layout, the popup it opens and where, its look,
// the choice of an item, dismissal, and deleting it while it is open.
#include "gui/menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backends/headless/driver.h"
#include "backends/headless/message_log.h"
#include "backends/headless/recording_looper.h"
#include "core/looper.h"
#include "core/message.h"
#include "gui/default_colors.h"
#include "gui/menu_separator.h"
#include "gui/view.h"
#include "images/bitmap_image.h"

namespace {

using os::Point;
using os::Rect;

constexpr const char* kName = "testmenu";
constexpr int kTimeoutMs = 5000;
constexpr int kSeparator = 2;  // the index of the separator in MakeMenu's menu
// A press in a strip along the bottom of the 1024 x 768 screen, near its right end: the menu opens
// above it, pushed left.
constexpr Point kStripPoint(1013.0f, 762.0f);

struct ItemSpec {
  const char* label;
  int code;
  const char* shortcut;
};
// A resize mask and flags the menu keeps without acting on them (the popup sizes the menu).
constexpr uint32_t kResizeMask = os::CF_FOLLOW_LEFT | os::CF_FOLLOW_RIGHT | os::CF_FOLLOW_TOP;
constexpr uint32_t kFlags =
    os::VF_FULL_UPDATE_ON_RESIZE | os::VF_WILL_DRAW | os::VF_TRANSPARENT | os::VF_FOCUS_ON_CLICK;
constexpr ItemSpec kItems[] = {{"Alpha", 11, ""}, {"Beta", 12, "Ctrl+B"}, {"Gamma", 13, ""}};

// "Alpha", "Beta", a separator and "Gamma"; each message carries its label in "label".
std::unique_ptr<os::Menu> MakeMenu(os::MenuLayout_e layout = os::ITEMS_IN_COLUMN) {
  auto menu = std::make_unique<os::Menu>(Rect(), kName, layout, kResizeMask, kFlags);
  for (const ItemSpec& item : kItems) {
    if (item.code == 13) menu->AddItem(new os::MenuSeparator());
    auto* message = new os::Message(item.code);
    message->AddString("label", item.label);
    menu->AddItem(item.label, message, item.shortcut);
  }
  return menu;
}

Point Centre(const Rect& r) {
  return Point(std::floor((r.left + r.right) / 2.0f), std::floor((r.top + r.bottom) / 2.0f));
}

uint32_t Colour(int index) {
  return os::get_default_color(index).Pack();
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { driver.Install(); }

  os::NativeWindowId Popup() const { return driver.FindWindow(kName); }
  // The screen point at the centre of an item of the open menu.
  Point OnItem(const os::Menu& menu, int index) const {
    return driver.Frame(Popup()).LeftTop() + Centre(menu.GetItemFrame(index));
  }
  // A pixel of the open popup at a point of the menu.
  uint32_t PixelAt(const Point& p) const {
    return driver.Pixel(Popup(), int(p.x), int(p.y)).Pack();
  }
  std::vector<int> Received() {
    driver.Sync();
    return target.Log().Codes();
  }
  // MakeMenu's menu, its items sending to `target`, opened at `at` and shown by the display.
  std::unique_ptr<os::Menu> OpenForTarget(const Point& at) {
    std::unique_ptr<os::Menu> menu = MakeMenu();
    menu->SetTargetForItems(&target);
    menu->Open(at);
    driver.Sync();
    return menu;
  }

  os::headless::Driver driver;
  os::headless::RecordingLooper target{"menu_target"};
};

TEST_F(MenuTest, KeepsItsItemsInOrderAndItsSettings) {
  std::unique_ptr<os::Menu> menu = MakeMenu();
  ASSERT_EQ(menu->GetItemCount(), 4);
  const char* labels[] = {"Alpha", "Beta", "", "Gamma"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(menu->GetItemAt(i)->GetLabel(), labels[i]) << i;
  EXPECT_EQ(menu->GetItemAt(1)->GetShortcut(), "Ctrl+B");
  EXPECT_EQ(menu->GetItemAt(0)->GetMessage()->GetCode(), 11);
  EXPECT_FALSE(menu->GetItemAt(kSeparator)->IsSelectable());
  EXPECT_TRUE(menu->GetItemAt(3)->IsSelectable());
  EXPECT_EQ(menu->GetItemAt(-1), nullptr);
  EXPECT_EQ(menu->GetItemAt(4), nullptr);
  EXPECT_FALSE(menu->GetItemFrame(4).IsValid());

  // Refused items change nothing: a null one, and one the menu already owns.
  EXPECT_FALSE(menu->AddItem(nullptr));
  EXPECT_FALSE(menu->AddItem(menu->GetItemAt(0)));
  EXPECT_EQ(menu->GetItemCount(), 4);

  EXPECT_EQ(menu->GetName(), kName);
  EXPECT_EQ(menu->GetLayout(), os::ITEMS_IN_COLUMN);
  EXPECT_EQ(menu->GetResizeMask(), kResizeMask);
  EXPECT_EQ(menu->GetFlags(), kFlags);
}

TEST_F(MenuTest, LaysOutItemsInAColumnOrARow) {
  for (os::MenuLayout_e layout : {os::ITEMS_IN_COLUMN, os::ITEMS_IN_ROW}) {
    SCOPED_TRACE(layout == os::ITEMS_IN_ROW ? "row" : "column");
    const bool row = layout == os::ITEMS_IN_ROW;
    std::unique_ptr<os::Menu> menu = MakeMenu(layout);
    const Rect first = menu->GetItemFrame(0);
    EXPECT_EQ(first.LeftTop(), Point(os::Menu::kBorder, os::Menu::kBorder));
    for (int i = 1; i < 4; ++i) {
      const Rect before = menu->GetItemFrame(i - 1);
      const Rect r = menu->GetItemFrame(i);
      // Each item follows the one before without a gap and spans the same breadth.
      EXPECT_EQ(row ? r.left : r.top, (row ? before.right : before.bottom) + 1.0f) << i;
      EXPECT_EQ(row ? r.top : r.left, row ? first.top : first.left) << i;
      EXPECT_EQ(row ? r.bottom : r.right, row ? first.bottom : first.right) << i;
    }
    const Rect separator = menu->GetItemFrame(kSeparator);
    EXPECT_EQ((row ? separator.Width() : separator.Height()) + 1.0f, os::MenuSeparator::kThickness);
    const Rect last = menu->GetItemFrame(3);
    EXPECT_EQ(menu->GetPreferredSize(false),
              Point(last.right + 1.0f + os::Menu::kBorder, last.bottom + 1.0f + os::Menu::kBorder));
  }
}

TEST_F(MenuTest, OpensAPopupPaintedWithThePaletteThatHighlightsTheItemUnderThePointer) {
  std::unique_ptr<os::Menu> menu = MakeMenu();
  menu->Open(Point(200.0f, 150.0f));
  driver.Sync();
  const os::NativeWindowId popup = Popup();
  ASSERT_NE(popup, 0u);
  EXPECT_TRUE(driver.Settings(popup).popup);
  EXPECT_TRUE(driver.IsVisible(popup));
  const Point size = menu->GetPreferredSize(false);
  const float top = 151.0f + os::Menu::kPointerGap;
  EXPECT_EQ(driver.Frame(popup), Rect(200.0f, top, 199.0f + size.x, top - 1.0f + size.y));

  // A point in an item's padding, left of its text, shows the item's background.
  const auto padding = [&](int i) { return menu->GetItemFrame(i).LeftTop() + Point(2.0f, 1.0f); };
  const Rect separator = menu->GetItemFrame(kSeparator);
  const auto groove = [&](float dy) { return Point(separator.left + 6.0f, separator.top + dy); };
  const auto expectLook = [&](int highlighted) {
    for (int i : {0, 1, 3}) {
      EXPECT_EQ(PixelAt(padding(i)),
                Colour(i == highlighted ? os::COLOR_MENU_HIGHLIGHT : os::COLOR_MENU_BACKGROUND))
          << "item " << i;
    }
    EXPECT_EQ(PixelAt(groove(0.0f)), Colour(os::COLOR_MENU_BACKGROUND));
    EXPECT_EQ(PixelAt(groove(2.0f)), Colour(os::COLOR_SHADOW));
    EXPECT_EQ(PixelAt(groove(3.0f)), Colour(os::COLOR_SHINE));
  };
  expectLook(-1);
  const Rect alpha = menu->GetItemFrame(0);

  // The shortcut text sits at the right end of its item, which the other items leave empty.
  const auto drawnIn = [&](const Rect& r) {
    int n = 0;
    for (float y = r.top; y <= r.bottom; ++y) {
      for (float x = r.left; x <= r.right; ++x) {
        n += PixelAt(Point(x, y)) != Colour(os::COLOR_MENU_BACKGROUND);
      }
    }
    return n;
  };
  const auto rightEnd = [&](int i) {
    const Rect r = menu->GetItemFrame(i);
    return Rect(r.right - 20.0f, r.top, r.right, r.bottom);
  };
  EXPECT_GT(drawnIn(alpha), 10);
  EXPECT_GT(drawnIn(rightEnd(1)), 10);
  EXPECT_EQ(drawnIn(rightEnd(0)), 0);

  driver.Move(OnItem(*menu, 1));
  driver.Sync();
  expectLook(1);
  driver.Move(OnItem(*menu, 3));
  driver.Sync();
  expectLook(3);
  // The separator is never highlighted; moving onto it takes the highlight away.
  driver.Move(OnItem(*menu, kSeparator));
  driver.Sync();
  expectLook(-1);
  EXPECT_TRUE(target.Log().Codes().empty());
}

TEST_F(MenuTest, AnItemWithAnImageShowsItLeftOfItsLabel) {
  const std::vector<uint32_t> red(12 * 10, 0xFFFF0000u);
  auto* image = new os::BitmapImage();
  ASSERT_EQ(image->SetBitmapData(reinterpret_cast<const uint8_t*>(red.data()), os::IPoint(12, 10),
                                 os::CS_RGBA32),
            os::OK);
  os::Menu menu(Rect(), kName, os::ITEMS_IN_COLUMN);
  menu.AddItem("Plain", new os::Message(1));
  menu.AddItem("Plain", new os::Message(2), "", image);
  const Rect plain = menu.GetItemFrame(0);
  const Rect pictured = menu.GetItemFrame(1);
  EXPECT_GE(pictured.Height(), 10.0f + 5.0f);
  menu.Open(Point(50.0f, 50.0f));
  driver.Sync();
  // The image starts where a plain item's label starts, centred in its item's height.
  const float x = pictured.left + 8.0f;
  const float y = std::floor(pictured.top + (pictured.Height() - 9.0f) / 2.0f);
  EXPECT_EQ(PixelAt(Point(x, y)), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(Point(x + 11.0f, y + 9.0f)), 0xFFFF0000u);
  EXPECT_NE(PixelAt(Point(x + 12.0f, y + 4.0f)), 0xFFFF0000u);
  EXPECT_NE(PixelAt(Point(x, plain.top + plain.Height() / 2.0f)), 0xFFFF0000u);
}

// How the pointer chooses in a case of ChoosingTest; the menu is open at (100, 100).
enum class Gesture {
  kClick,            // press and release on the item
  kMoveThenRelease,  // the opening press is held, moved onto the item and released there
  kPressElsewhere,   // pressed on another item, moved, released on this one
};
struct ChoosingCase {
  const char* name;
  Gesture gesture;
  int item;
};
void PrintTo(const ChoosingCase& c, std::ostream* os) {
  *os << c.name;
}

class ChoosingTest : public MenuTest, public ::testing::WithParamInterface<ChoosingCase> {};

TEST_P(ChoosingTest, SendsACopyOfTheItemsMessageOnceAndCloses) {
  const ChoosingCase& c = GetParam();
  std::unique_ptr<os::Menu> menu = OpenForTarget(Point(100.0f, 100.0f));
  const os::NativeWindowId popup = Popup();
  ASSERT_NE(popup, 0u);
  const Point on = OnItem(*menu, c.item);
  switch (c.gesture) {
    case Gesture::kClick:
      driver.Click(on, os::MOUSE_BUTTON_RIGHT);
      break;
    case Gesture::kMoveThenRelease:
      driver.Move(on, 2);
      driver.Release(on, os::MOUSE_BUTTON_RIGHT);
      break;
    case Gesture::kPressElsewhere:
      driver.Press(OnItem(*menu, 0));
      driver.Move(on, 1);
      driver.Release(on);
      break;
  }
  ASSERT_TRUE(target.Log().WaitFor(1, kTimeoutMs));
  EXPECT_TRUE(driver.WaitUntilGone(popup, kTimeoutMs));
  driver.Sync();
  const std::vector<os::Message> received = target.Log().Messages();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].GetCode(), menu->GetItemAt(c.item)->GetMessage()->GetCode());
  os::String label;
  EXPECT_EQ(received[0].FindString("label", &label), os::OK);
  EXPECT_EQ(label, menu->GetItemAt(c.item)->GetLabel());
  // The item keeps its own message: the menu can be chosen from again.
  EXPECT_EQ(menu->GetItemAt(c.item)->GetMessage()->GetCode(), received[0].GetCode());
}

INSTANTIATE_TEST_SUITE_P(Gestures, ChoosingTest,
                         ::testing::Values(ChoosingCase{"click_first", Gesture::kClick, 0},
                                           ChoosingCase{"click_last", Gesture::kClick, 3},
                                           ChoosingCase{"drag", Gesture::kMoveThenRelease, 1},
                                           ChoosingCase{"press_elsewhere", Gesture::kPressElsewhere,
                                                        3}),
                         [](const auto& info) { return std::string(info.param.name); });

// What happens in a case of NothingChosenTest; the menu is open at kStripPoint.
enum class Act {
  kPressOutside,
  kEscape,
  kClickSeparator,
  kReleaseWhereOpened,  // the release of the opening press, which has not moved
  kTrembleThenRelease,  // the opening press moves by `tremble` and is released there
  kDragOffThenRelease,  // dragged onto an item, then off the menu, and released outside
};
struct NothingCase {
  const char* name;
  Act act;
  bool staysOpen;
  Point tremble = Point();
};
void PrintTo(const NothingCase& c, std::ostream* os) {
  *os << c.name;
}

class NothingChosenTest : public MenuTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingChosenTest, SendsNothing) {
  const NothingCase& c = GetParam();
  std::unique_ptr<os::Menu> menu = OpenForTarget(kStripPoint);
  const os::NativeWindowId popup = Popup();
  ASSERT_NE(popup, 0u);
  EXPECT_FALSE(driver.Frame(popup).DoIntersect(kStripPoint)) << "the menu covers the press";
  switch (c.act) {
    case Act::kPressOutside:
      driver.Click(Point(10.0f, 10.0f));
      break;
    case Act::kEscape:
      driver.Key(os::KEY_ESCAPE);
      break;
    case Act::kClickSeparator:
      driver.Click(OnItem(*menu, kSeparator));
      break;
    case Act::kReleaseWhereOpened:
      driver.Release(kStripPoint, os::MOUSE_BUTTON_RIGHT);
      break;
    case Act::kTrembleThenRelease:
      driver.Move(kStripPoint + c.tremble, 2);
      driver.Release(kStripPoint + c.tremble, os::MOUSE_BUTTON_RIGHT);
      break;
    case Act::kDragOffThenRelease:
      driver.Move(OnItem(*menu, 3), 2);
      driver.Move(kStripPoint, 2);
      driver.Release(kStripPoint, os::MOUSE_BUTTON_RIGHT);
      break;
  }
  EXPECT_TRUE(Received().empty());
  if (!c.staysOpen) {
    EXPECT_TRUE(driver.WaitUntilGone(popup, kTimeoutMs));
    return;
  }
  ASSERT_TRUE(driver.IsVisible(popup));
  // Still working: a click on an item chooses it.
  driver.Click(OnItem(*menu, 3));
  EXPECT_TRUE(driver.WaitUntilGone(popup, kTimeoutMs));
  EXPECT_EQ(Received(), std::vector<int>{13});
}

INSTANTIATE_TEST_SUITE_P(
    Acts, NothingChosenTest,
    ::testing::Values(
        NothingCase{"press_outside", Act::kPressOutside, false},
        NothingCase{"escape", Act::kEscape, false},
        NothingCase{"separator", Act::kClickSeparator, true},
        NothingCase{"release_where_opened", Act::kReleaseWhereOpened, true},
        NothingCase{"tremble_up_5", Act::kTrembleThenRelease, true, Point(0.0f, -5.0f)},
        NothingCase{"tremble_up_left_3", Act::kTrembleThenRelease, true, Point(-3.0f, -3.0f)},
        NothingCase{"tremble_up_right_2", Act::kTrembleThenRelease, true, Point(2.0f, -2.0f)},
        NothingCase{"tremble_down_3", Act::kTrembleThenRelease, true, Point(0.0f, 3.0f)},
        NothingCase{"tremble_left_4", Act::kTrembleThenRelease, true, Point(-4.0f, 0.0f)},
        NothingCase{"drag_off_the_menu", Act::kDragOffThenRelease, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys pressed in a case of KeyboardTest, and what they lead to.
struct KeyCase {
  const char* name;
  std::vector<int> keys;
  int highlight;  // the item highlighted afterwards, when nothing was chosen
  int chosen;     // the code sent, or 0 for none
  bool closed;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyboardTest : public MenuTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyboardTest, MovesTheHighlightOverTheItemsAndChooses) {
  const KeyCase& c = GetParam();
  std::unique_ptr<os::Menu> menu = OpenForTarget(kStripPoint);
  const os::NativeWindowId popup = Popup();
  ASSERT_NE(popup, 0u);
  for (int key : c.keys) driver.Key(key);
  driver.Sync();
  if (c.closed) {
    EXPECT_TRUE(driver.WaitUntilGone(popup, kTimeoutMs));
  } else {
    EXPECT_TRUE(driver.IsVisible(popup));
    EXPECT_EQ(menu->GetHighlight(), c.highlight);
    // The highlighted item shows as such.
    if (c.highlight >= 0) {
      const Point padding = menu->GetItemFrame(c.highlight).LeftTop() + Point(2.0f, 1.0f);
      EXPECT_EQ(PixelAt(padding), Colour(os::COLOR_MENU_HIGHLIGHT));
    }
  }
  EXPECT_EQ(Received(), c.chosen ? std::vector<int>{c.chosen} : std::vector<int>{});
}

constexpr int kUp = os::KEY_NAV_UP;
constexpr int kDown = os::KEY_NAV_DOWN;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardTest,
    ::testing::Values(
        KeyCase{"down_goes_to_the_first", {kDown}, 0, 0, false},
        KeyCase{"down_down", {kDown, kDown}, 1, 0, false},
        KeyCase{"down_skips_the_separator", {kDown, kDown, kDown}, 3, 0, false},
        KeyCase{"down_wraps_around", {kDown, kDown, kDown, kDown}, 0, 0, false},
        KeyCase{"up_goes_to_the_last", {kUp}, 3, 0, false},
        KeyCase{"up_skips_the_separator", {kUp, kUp}, 1, 0, false},
        KeyCase{"up_wraps_around", {kDown, kUp}, 3, 0, false},
        KeyCase{"home", {kUp, os::KEY_NAV_HOME}, 0, 0, false},
        KeyCase{"end", {kDown, os::KEY_NAV_END}, 3, 0, false},
        KeyCase{"other_keys_do_nothing", {kDown, 'x', os::KEY_NAV_END + 1}, 0, 0, false},
        KeyCase{"enter_without_highlight_chooses_nothing", {os::KEY_RETURN}, -1, 0, false},
        KeyCase{"enter_chooses", {kDown, kDown, os::KEY_RETURN}, 0, 12, true},
        KeyCase{"space_chooses", {os::KEY_NAV_END, ' '}, 0, 13, true},
        KeyCase{"escape_closes", {kDown, os::KEY_ESCAPE}, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ChoosingWithoutATargetOrWithATargetThatIsGoneSendsNothing) {
  for (bool hadTarget : {false, true}) {
    SCOPED_TRACE(hadTarget ? "target gone" : "no target");
    std::unique_ptr<os::Menu> menu = MakeMenu();
    if (hadTarget) {
      auto gone = std::make_unique<os::headless::RecordingLooper>("gone");
      menu->SetTargetForItems(gone.get());
    }
    menu->Open(Point(100.0f, 100.0f));
    driver.Sync();
    const os::NativeWindowId popup = Popup();
    driver.Click(OnItem(*menu, 0));
    EXPECT_TRUE(driver.WaitUntilGone(popup, kTimeoutMs));
    EXPECT_TRUE(Received().empty());
  }
}

// How many pixels of a rectangle of the open menu have exactly this colour.
int CountColour(const std::function<uint32_t(const Point&)>& pixel, const Rect& r,
                uint32_t colour) {
  int n = 0;
  for (float y = r.top; y <= r.bottom; ++y) {
    for (float x = r.left; x <= r.right; ++x) n += pixel(Point(x, y)) == colour;
  }
  return n;
}

TEST_F(MenuTest, ADisabledItemIsGreyedPassedOverByTheKeysAndNeverChosen) {
  std::unique_ptr<os::Menu> menu = MakeMenu();
  os::MenuItem* beta = menu->GetItemAt(1);
  EXPECT_TRUE(beta->IsEnabled());
  beta->SetEnabled(false);
  EXPECT_FALSE(beta->IsEnabled());
  EXPECT_FALSE(beta->IsSelectable());
  menu->SetTargetForItems(&target);
  menu->Open(Point(100.0f, 100.0f));
  driver.Sync();
  const os::NativeWindowId popup = Popup();
  ASSERT_NE(popup, 0u);
  const auto pixel = [&](const Point& p) { return PixelAt(p); };

  // Its label is greyed where the others are in the menu's text colour.
  const Rect alpha = menu->GetItemFrame(0), disabled = menu->GetItemFrame(1);
  EXPECT_GT(CountColour(pixel, alpha, Colour(os::COLOR_MENU_TEXT)), 0);
  EXPECT_EQ(CountColour(pixel, alpha, Colour(os::COLOR_DISABLED_TEXT)), 0);
  EXPECT_GT(CountColour(pixel, disabled, Colour(os::COLOR_DISABLED_TEXT)), 0);
  EXPECT_EQ(CountColour(pixel, disabled, Colour(os::COLOR_MENU_TEXT)), 0);

  // The pointer does not highlight it, and a click on it leaves the menu open.
  driver.Move(OnItem(*menu, 1));
  driver.Sync();
  EXPECT_EQ(menu->GetHighlight(), -1);
  EXPECT_EQ(CountColour(pixel, disabled, Colour(os::COLOR_MENU_HIGHLIGHT)), 0);
  driver.Click(OnItem(*menu, 1));
  driver.Sync();
  EXPECT_TRUE(driver.IsVisible(popup));

  // Down from the first item passes over it (and the separator) to the last.
  driver.Key(os::KEY_NAV_HOME);
  driver.Key(os::KEY_NAV_DOWN);
  driver.Sync();
  EXPECT_EQ(menu->GetHighlight(), 3);
  driver.Key(os::KEY_NAV_UP);
  driver.Sync();
  EXPECT_EQ(menu->GetHighlight(), 0);

  // Disabled while highlighted: Enter chooses nothing. Enabled again, it is chosen as any item.
  driver.Key(os::KEY_NAV_HOME);
  driver.Sync();
  menu->GetItemAt(0)->SetEnabled(false);
  driver.Key(os::KEY_RETURN);
  driver.Sync();
  EXPECT_TRUE(driver.IsVisible(popup));
  EXPECT_TRUE(Received().empty());
  beta->SetEnabled(true);
  driver.Click(OnItem(*menu, 1));
  EXPECT_TRUE(driver.WaitUntilGone(popup, kTimeoutMs));
  EXPECT_EQ(Received(), std::vector<int>{12});
}

// Owns a menu on its own loop, as a window owns its buttons' menus: it makes and opens the menu
// when sent kOpen and deletes it when an item's message arrives.
class MenuOwner : public os::Looper {
 public:
  static constexpr int kOpen = 4711;
  MenuOwner() : os::Looper("menu_owner") { StartThread(); }
  ~MenuOwner() override { Terminate(); }
  void HandleMessage(os::Message* message) override {
    if (message->GetCode() == kOpen) {
      menu = MakeMenu();
      menu->SetTargetForItems(this);
      menu->Open(Point(100.0f, 100.0f));
      return;
    }
    log.Add(*message);
    menu.reset();
  }
  std::unique_ptr<os::Menu> menu;
  os::headless::MessageLog log;
};

TEST_F(MenuTest, DeletingAnOpenMenuClosesItsPopup) {
  {
    SCOPED_TRACE("idle");
    std::unique_ptr<os::Menu> menu = MakeMenu();
    menu->Open(Point(100.0f, 100.0f));
    driver.Sync();
    ASSERT_NE(Popup(), 0u);
    menu.reset();
    EXPECT_EQ(Popup(), 0u);
  }
  {
    SCOPED_TRACE("with pointer events still queued");
    std::unique_ptr<os::Menu> menu = OpenForTarget(Point(100.0f, 100.0f));
    const Point on = OnItem(*menu, 1);
    for (int i = 0; i < 20; ++i) driver.Move(on + Point(float(i % 3), 0.0f));
    driver.Click(on);
    menu.reset();
    EXPECT_EQ(Popup(), 0u);
    driver.Sync();
    EXPECT_LE(target.Log().Codes().size(), 1u);
  }
  {
    SCOPED_TRACE("by the target of the chosen item");
    MenuOwner owner;
    owner.PostMessage(MenuOwner::kOpen);
    driver.Sync();
    const os::NativeWindowId popup = Popup();
    ASSERT_NE(popup, 0u);
    driver.Click(OnItem(*owner.menu, 0));
    ASSERT_TRUE(owner.log.WaitFor(1, kTimeoutMs));
    driver.Sync();
    EXPECT_EQ(owner.log.Codes(), std::vector<int>{11});
    EXPECT_EQ(Popup(), 0u);
  }
}

TEST_F(MenuTest, OpeningAnOpenMenuMovesIt) {
  std::unique_ptr<os::Menu> menu = MakeMenu();
  menu->Open(Point(100.0f, 100.0f));
  driver.Sync();
  const os::NativeWindowId first = Popup();
  menu->Open(Point(300.0f, 200.0f));
  driver.Sync();
  EXPECT_TRUE(driver.WaitUntilGone(first, kTimeoutMs));
  const os::NativeWindowId moved = Popup();
  ASSERT_NE(moved, 0u);
  EXPECT_TRUE(driver.IsVisible(moved));
  EXPECT_EQ(driver.Frame(moved).LeftTop(), Point(300.0f, 201.0f + os::Menu::kPointerGap));
}

TEST_F(MenuTest, CloseAndChangesToTheItemsCloseAnOpenMenu) {
  std::unique_ptr<os::Menu> menu = MakeMenu();
  menu->Close();  // not open: nothing
  menu->Open(Point(100.0f, 100.0f));
  menu->Close();
  EXPECT_EQ(Popup(), 0u);

  menu->Open(Point(100.0f, 100.0f));
  menu->SetTargetForItems(&target);
  EXPECT_EQ(Popup(), 0u);

  menu->Open(Point(100.0f, 100.0f));
  const float height = driver.Frame(Popup()).Height();
  menu->AddItem("Delta", new os::Message(14));
  EXPECT_EQ(Popup(), 0u);
  menu->Open(Point(100.0f, 100.0f));
  EXPECT_GT(driver.Frame(Popup()).Height(), height);
  driver.Sync();
  EXPECT_TRUE(Received().empty());
}

TEST_F(MenuTest, AnEmptyMenuOrAPointThatIsNotFiniteOpensNothing) {
  os::Menu empty(Rect(), kName, os::ITEMS_IN_COLUMN, kResizeMask, kFlags);
  empty.Open(Point(10.0f, 10.0f));
  EXPECT_EQ(Popup(), 0u);
  std::unique_ptr<os::Menu> menu = MakeMenu();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (Point p : {Point(nan, 10.0f), Point(10.0f, nan), Point(inf, 10.0f), Point(10.0f, -inf)}) {
    menu->Open(p);
    EXPECT_EQ(Popup(), 0u);
  }
}

// Where a menu opened at a point ends up on one axis.
enum class Edge {
  kAt,     // across: at the point (whole pixels)
  kBelow,  // down: starting kPointerGap rows below the point
  kAbove,  // down: ending kPointerGap rows above the point
  kFlush,  // pushed back so that its far edge is the screen's last pixel
  kZero,   // at the screen's first pixel
};
struct PlacementCase {
  const char* name;
  os::IPoint screen;  // the current desktop's resolution
  Point at;
  Edge x, y;
};
void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.name;
}

float Expected(Edge edge, float at, float size, int screen) {
  switch (edge) {
    case Edge::kAt:
      return std::floor(at);
    case Edge::kBelow:
      return std::floor(at) + 1.0f + os::Menu::kPointerGap;
    case Edge::kAbove:
      return std::floor(at) - os::Menu::kPointerGap - size;
    case Edge::kFlush:
      return float(screen) - size;
    case Edge::kZero:
      break;
  }
  return 0.0f;
}

class PlacementTest : public MenuTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, OpensBesideThePointAndOnTheScreenOfTheCurrentDesktop) {
  const PlacementCase& c = GetParam();
  // Desktop 0 stays 1024 x 768; the case's screen is that of desktop 1, made current.
  driver.SetResolution(1, c.screen);
  driver.SwitchDesktop(1);
  std::unique_ptr<os::Menu> menu = MakeMenu();
  const Point size = menu->GetPreferredSize(false);
  menu->Open(c.at);
  ASSERT_NE(Popup(), 0u);
  const Rect frame = driver.Frame(Popup());
  EXPECT_EQ(frame.left, Expected(c.x, c.at.x, size.x, c.screen.x));
  EXPECT_EQ(frame.top, Expected(c.y, c.at.y, size.y, c.screen.y));
  EXPECT_EQ(frame.Size() + Point(1.0f, 1.0f), size);
  // Wherever the screen has room for it, no part of the menu lies under the point.
  if (size.y + os::Menu::kPointerGap < float(c.screen.y) / 2.0f) {
    const Point at(std::floor(c.at.x), std::floor(c.at.y));
    EXPECT_FALSE(frame.DoIntersect(at));
    EXPECT_TRUE(frame.top > at.y + os::Menu::kPointerGap ||
                frame.bottom < at.y - os::Menu::kPointerGap);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Points, PlacementTest,
    ::testing::Values(
        PlacementCase{"inside", {1024, 768}, {100.0f, 100.0f}, Edge::kAt, Edge::kBelow},
        PlacementCase{"fractional", {1024, 768}, {10.7f, 20.2f}, Edge::kAt, Edge::kBelow},
        PlacementCase{"top_edge", {1024, 768}, {500.0f, 0.0f}, Edge::kAt, Edge::kBelow},
        PlacementCase{"top_strip", {1024, 768}, {500.0f, 15.0f}, Edge::kAt, Edge::kBelow},
        PlacementCase{"left_edge", {1024, 768}, {0.0f, 300.0f}, Edge::kAt, Edge::kBelow},
        PlacementCase{"right_edge", {1024, 768}, {1020.0f, 100.0f}, Edge::kFlush, Edge::kBelow},
        PlacementCase{"bottom_edge", {1024, 768}, {100.0f, 767.0f}, Edge::kAt, Edge::kAbove},
        PlacementCase{"bottom_strip", {1024, 768}, {100.0f, 752.0f}, Edge::kAt, Edge::kAbove},
        PlacementCase{"bottom_left_corner", {1024, 768}, {0.0f, 767.0f}, Edge::kAt, Edge::kAbove},
        PlacementCase{"corner", {1024, 768}, {1023.0f, 767.0f}, Edge::kFlush, Edge::kAbove},
        PlacementCase{"top_right_corner", {1024, 768}, {1023.0f, 0.0f}, Edge::kFlush, Edge::kBelow},
        PlacementCase{"beyond", {1024, 768}, {5000.0f, 5000.0f}, Edge::kFlush, Edge::kFlush},
        PlacementCase{"before", {1024, 768}, {-50.0f, -20.0f}, Edge::kZero, Edge::kZero},
        PlacementCase{"small_screen", {800, 600}, {790.0f, 590.0f}, Edge::kFlush, Edge::kAbove},
        PlacementCase{"tiny_screen", {40, 30}, {20.0f, 20.0f}, Edge::kZero, Edge::kZero}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
