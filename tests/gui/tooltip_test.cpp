// Tooltips on the headless display, with time moved by hand: when the tooltip window shows, what
// it shows and where, what makes it go, and that it never takes the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backends/headless/driver.h"
#include "core/device_scale.h"
#include "core/manual_timer_clock.h"
#include "gui/default_colors.h"
#include "gui/tooltip_tracker.h"
#include "gui/tooltip_window.h"
#include "gui/view.h"
#include "gui/window.h"

namespace {

using os::Point;
using os::Rect;

constexpr int kRunCode = 4711;
constexpr os::bigtime_t kMs = 1000;
// A strip along the bottom of the 1024 x 768 screen, as the dock's.
constexpr Rect kStrip(0, 737, 1023, 767);

// A window that runs a task on its loop when sent kRunCode.
class HostWindow : public os::Window {
 public:
  explicit HostWindow(const Rect& frame, const char* name = "host")
      : os::Window(frame, name, name) {}
  ~HostWindow() override { Terminate(); }
  void HandleMessage(os::Message* message) override {
    if (message->GetCode() == kRunCode && task) task();
  }
  std::function<void()> task;
};

// Public, so that the tables of cases below can act on it.
class TooltipTest : public ::testing::Test {
 public:
  void SetUp() override {
    driver.Install();
    os::set_timer_clock(clock);
  }
  void TearDown() override {
    host.reset();
    os::set_timer_clock(nullptr);
  }

  // A host window at `frame` with views side by side along its top left: "Alpha" (0..99) with
  // a child without a text of its own (10..19), "Beta" (100..199) and one without a tooltip
  // (200..299).
  void Start(const Rect& frame = kStrip) {
    host = std::make_unique<HostWindow>(frame);
    alpha = new os::View(Rect(0, 0, 99, 30), "alpha");
    alpha->SetTooltip("Alpha");
    alpha->AddChild(new os::View(Rect(10, 0, 19, 30), "inner"));
    beta = new os::View(Rect(100, 0, 199, 30), "beta");
    beta->SetTooltip("Beta");
    host->AddChild(alpha);
    host->AddChild(beta);
    host->AddChild(new os::View(Rect(200, 0, 299, 30), "plain"));
    host->Show();
    driver.Sync();
  }
  // A point of the host window, on the screen.
  Point At(float x, float y) const { return host->GetFrame().LeftTop() + Point(x, y); }
  void MoveTo(const Point& screen) {
    pointer = screen;
    driver.Move(screen);
    driver.Sync();
  }
  void ClickAt(const Point& screen) {
    pointer = screen;
    driver.Click(screen);
    driver.Sync();
  }
  void Wait(os::bigtime_t span) {
    clock->Advance(span);
    driver.Sync();
  }
  void RunOnLoop(std::function<void()> task) {
    host->task = std::move(task);
    host->PostMessage(kRunCode);
    driver.Sync();
  }
  // The tooltip window shown now, or 0.
  os::NativeWindowId Tooltip() const {
    const os::NativeWindowId id = driver.FindWindow("tooltip");
    return id != 0 && driver.IsVisible(id) ? id : 0;
  }
  std::string TooltipText() const {
    const os::NativeWindowId id = Tooltip();
    return id == 0 ? "" : driver.Settings(id).title.str();
  }
  // Rests the pointer at a point of the host window until its tooltip shows.
  void ShowAt(float x, float y) {
    MoveTo(At(x, y));
    Wait(os::TOOLTIP_DELAY);
  }

  os::headless::Driver driver;
  std::shared_ptr<os::ManualTimerClock> clock = std::make_shared<os::ManualTimerClock>();
  std::unique_ptr<HostWindow> host;
  Point pointer;              // where the pointer was last put, on the screen
  os::View* alpha = nullptr;  // the host window owns the views
  os::View* beta = nullptr;
};

TEST_F(TooltipTest, ShowsOnceThePointerHasRestedForTheDelay) {
  Start();
  MoveTo(At(50, 15));
  Wait(os::TOOLTIP_DELAY - 1);
  EXPECT_EQ(Tooltip(), 0u) << "shown before the delay";
  Wait(1);
  ASSERT_NE(Tooltip(), 0u);
  EXPECT_EQ(TooltipText(), "Alpha");
  EXPECT_TRUE(driver.Settings(Tooltip()).tooltip);
  EXPECT_FALSE(driver.Settings(Tooltip()).popup);
}

TEST_F(TooltipTest, EveryMoveStartsTheWaitAgain) {
  Start();
  MoveTo(At(50, 15));
  Wait(400 * kMs);
  MoveTo(At(52, 15));
  Wait(400 * kMs);
  EXPECT_EQ(Tooltip(), 0u) << "the pointer did not rest for the whole delay";
  Wait(200 * kMs);
  EXPECT_EQ(TooltipText(), "Alpha");
  // Once shown, moves within the view keep it.
  const os::NativeWindowId shown = Tooltip();
  MoveTo(At(80, 20));
  EXPECT_EQ(Tooltip(), shown);
}

TEST_F(TooltipTest, AChildWithoutATextShowsItsParentsTooltip) {
  Start();
  ShowAt(15, 15);
  EXPECT_EQ(TooltipText(), "Alpha");
  // From the child to its parent is no move to another tooltip.
  const os::NativeWindowId shown = Tooltip();
  MoveTo(At(50, 15));
  EXPECT_EQ(Tooltip(), shown);
}

TEST_F(TooltipTest, ATimerWaitsOnlyWhileThePointerRestsOnATooltip) {
  Start();
  EXPECT_EQ(clock->Scheduled(), 0u);
  MoveTo(At(250, 15));  // a view without a tooltip
  EXPECT_EQ(clock->Scheduled(), 0u);
  MoveTo(At(50, 15));
  EXPECT_EQ(clock->Scheduled(), 1u);
  MoveTo(At(60, 15));
  EXPECT_EQ(clock->Scheduled(), 1u) << "a move started a second timer";
  Wait(os::TOOLTIP_DELAY);
  ASSERT_NE(Tooltip(), 0u);
  EXPECT_EQ(clock->Scheduled(), 0u) << "a shown tooltip still has a timer";
  MoveTo(Point(500, 100));  // out of the window
  EXPECT_EQ(clock->Scheduled(), 0u);
}

// Sits above the view, centred on the pointer, and inside the screen.
struct PlaceCase {
  const char* name;
  Rect host;
  Point pointer;  // in the host window
  bool above;     // above the view (else below)
  friend void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }
};

class PlaceTest : public TooltipTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTest, SitsNextToTheViewInsideTheScreen) {
  const PlaceCase& c = GetParam();
  Start(c.host);
  ShowAt(c.pointer.x, c.pointer.y);
  ASSERT_NE(Tooltip(), 0u);
  const Rect tip = driver.Frame(Tooltip());
  const Rect view = alpha->GetFrame() + c.host.LeftTop();
  EXPECT_GE(tip.left, 0.0f);
  EXPECT_GE(tip.top, 0.0f);
  EXPECT_LE(tip.right, 1023.0f);
  EXPECT_LE(tip.bottom, 767.0f);
  if (c.above) {
    EXPECT_LT(tip.bottom, view.top) << "the tooltip covers the view";
    EXPECT_GE(tip.bottom, view.top - 4.0f) << "the tooltip is far from the view";
  } else {
    EXPECT_GT(tip.top, view.bottom);
    EXPECT_LE(tip.top, view.bottom + 4.0f);
  }
  const float pointerX = c.host.left + c.pointer.x;
  EXPECT_LE(tip.left, pointerX);
  EXPECT_GE(tip.right, pointerX);
}

INSTANTIATE_TEST_SUITE_P(
    Places, PlaceTest,
    ::testing::Values(PlaceCase{"BottomStrip", kStrip, {50, 15}, true},
                      PlaceCase{"LeftEdge", kStrip, {0, 15}, true},
                      PlaceCase{"RightEdge", Rect(924, 737, 1023, 767), {99, 15}, true},
                      PlaceCase{"TopStrip", Rect(0, 0, 1023, 30), {50, 15}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TooltipTest, ShowsItsTextOnTheTooltipColours) {
  Start();
  ShowAt(50, 15);
  ASSERT_NE(Tooltip(), 0u);
  const Rect tip = driver.Frame(Tooltip());
  const int w = int(tip.right - tip.left) + 1, h = int(tip.bottom - tip.top) + 1;
  const os::Color32_s text = os::get_default_color(os::COLOR_TOOLTIP_TEXT);
  const os::Color32_s face = os::get_default_color(os::COLOR_TOOLTIP_BACKGROUND);
  EXPECT_EQ(driver.Pixel(Tooltip(), 0, 0), text) << "no border";
  EXPECT_EQ(driver.Pixel(Tooltip(), w - 1, h - 1), text) << "no border";
  EXPECT_EQ(driver.Pixel(Tooltip(), 2, 1), face);
  int ink = 0;
  for (int y = 1; y < h - 1; ++y) {
    for (int x = 1; x < w - 1; ++x) ink += driver.Pixel(Tooltip(), x, y) != face;
  }
  EXPECT_GT(ink, 10) << "the text left no ink";
}

// Each way a shown tooltip goes, and whether it comes back for the same view after a rest.
struct HideCase {
  const char* name;
  std::function<void(TooltipTest&)> action;
  const char* after;  // the tooltip once the pointer then rests where it is: "" for none
  friend void PrintTo(const HideCase& c, std::ostream* out) { *out << c.name; }
};

class HideTest : public TooltipTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HideTest, GoesAndComesBackOnlyAfterANewRest) {
  const HideCase& c = GetParam();
  Start();
  ShowAt(50, 15);
  ASSERT_EQ(TooltipText(), "Alpha");
  c.action(*this);
  EXPECT_EQ(Tooltip(), 0u) << "the tooltip is still shown";
  MoveTo(pointer + Point(1, 0));
  Wait(os::TOOLTIP_DELAY);
  EXPECT_EQ(TooltipText(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HideTest,
    ::testing::Values(
        HideCase{"LeavingTheWindow", [](TooltipTest& t) { t.MoveTo(Point(500, 100)); }, ""},
        HideCase{"MovingToAnotherTooltip", [](TooltipTest& t) { t.MoveTo(t.At(150, 15)); }, "Beta"},
        HideCase{"MovingToAViewWithout", [](TooltipTest& t) { t.MoveTo(t.At(250, 15)); }, ""},
        // A press on the view (a click on a button) keeps it away until the pointer leaves.
        HideCase{"Press",
                 [](TooltipTest& t) {
                   t.pointer = t.At(50, 15);
                   t.driver.Press(t.pointer);
                   t.driver.Sync();
                 },
                 ""},
        HideCase{"Click", [](TooltipTest& t) { t.ClickAt(t.At(50, 15)); }, ""},
        HideCase{"TextChange",
                 [](TooltipTest& t) { t.RunOnLoop([&t] { t.alpha->SetTooltip("Alpha 2"); }); },
                 "Alpha 2"},
        HideCase{"TextRemoved",
                 [](TooltipTest& t) { t.RunOnLoop([&t] { t.alpha->SetTooltip(""); }); }, ""},
        HideCase{"ViewGone",
                 [](TooltipTest& t) {
                   t.RunOnLoop([&t] {
                     t.host->RemoveChild(t.alpha);
                     delete t.alpha;
                   });
                 },
                 ""},
        // Another view in its place with another text is another tooltip.
        HideCase{"ViewReplacedByAnotherText",
                 [](TooltipTest& t) {
                   t.RunOnLoop([&t] {
                     t.host->RemoveChild(t.alpha);
                     delete t.alpha;
                     auto* other = new os::View(Rect(0, 0, 99, 30), "other");
                     other->SetTooltip("Other");
                     t.host->AddChild(other);
                   });
                 },
                 "Other"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TooltipTest, AfterAPressItComesBackOnceThePointerHasLeftTheView) {
  Start();
  ShowAt(50, 15);
  ClickAt(At(50, 15));
  MoveTo(At(150, 15));
  MoveTo(At(50, 15));
  Wait(os::TOOLTIP_DELAY);
  EXPECT_EQ(TooltipText(), "Alpha");
}

// A rebuilt view tree (a row of buttons made anew) keeps the tooltip of the view that takes the
// old one's place under the pointer when its text is the same.
TEST_F(TooltipTest, AViewWithTheSameTextInItsPlaceKeepsTheTooltip) {
  Start();
  ShowAt(50, 15);
  const os::NativeWindowId shown = Tooltip();
  ASSERT_NE(shown, 0u);
  RunOnLoop([this] {
    host->RemoveChild(alpha);
    delete alpha;
    alpha = new os::View(Rect(0, 0, 99, 30), "alpha again");
    alpha->SetTooltip("Alpha");
    host->AddChild(alpha);
  });
  EXPECT_EQ(Tooltip(), shown);
  // It is the new view's now: leaving it still ends it.
  MoveTo(At(250, 15));
  EXPECT_EQ(Tooltip(), 0u);
}

// The pointer goes through the tooltip to the window below it, here one that fills the screen
// above the strip.
TEST_F(TooltipTest, NeverTakesThePointer) {
  HostWindow below(Rect(0, 0, 1023, 736), "below");
  below.Show();
  Start();
  ShowAt(50, 15);
  const os::NativeWindowId shown = Tooltip();
  ASSERT_NE(shown, 0u);
  const Rect tip = driver.Frame(shown);
  const Point inside((tip.left + tip.right) / 2.0f, (tip.top + tip.bottom) / 2.0f);
  const os::NativeWindowId belowId = driver.FindWindow("below");
  ASSERT_NE(belowId, 0u);
  EXPECT_EQ(driver.Move(inside), belowId);
  EXPECT_EQ(driver.Press(inside), belowId);
  EXPECT_EQ(driver.Release(inside), belowId);
  driver.Sync();
}

TEST_F(TooltipTest, GoesWithItsWindow) {
  Start();
  ShowAt(50, 15);
  const os::NativeWindowId shown = Tooltip();
  ASSERT_NE(shown, 0u);
  host.reset();
  EXPECT_TRUE(driver.WaitUntilGone(shown));
}

}  // namespace

namespace {

// A tooltip opened from a window of another scale takes that scale: its one-pixel border and its
// text at the device resolution.
class ScaledTooltipTest : public TooltipTest, public ::testing::WithParamInterface<double> {};

TEST_P(ScaledTooltipTest, TakesTheScaleOfItsWindow) {
  const os::DeviceScale scale(GetParam());
  driver.SetScale(GetParam());
  Start();
  ShowAt(50, 15);
  ASSERT_NE(Tooltip(), 0u);
  const Rect frame = driver.Frame(Tooltip());
  const os::headless::Pixmap image = driver.Pixels(Tooltip());
  ASSERT_EQ(image.width, scale.Edge(int(frame.right - frame.left) + 1));
  ASSERT_EQ(image.height, scale.Edge(int(frame.bottom - frame.top) + 1));
  const os::Color32_s border = os::get_default_color(os::COLOR_TOOLTIP_TEXT);
  const os::Color32_s inside = os::get_default_color(os::COLOR_TOOLTIP_BACKGROUND);
  // The border is the device pixels of logical row and column 0, the inside starts after them.
  for (int i = 0; i < scale.Edge(1); ++i) {
    EXPECT_EQ(image.At(image.width / 2, i), border) << "row " << i;
    EXPECT_EQ(image.At(i, image.height / 2), border) << "column " << i;
    EXPECT_EQ(image.At(image.width / 2, image.height - 1 - i), border) << "row from the end " << i;
  }
  EXPECT_EQ(image.At(scale.Edge(1), scale.Edge(1)), inside);
  // The text's ink reaches as high as the scale makes it: more rows than the 9-point text of
  // scale 1 has at all.
  int inkRows = 0;
  for (int y = scale.Edge(1); y < image.height - scale.Edge(1); ++y) {
    for (int x = scale.Edge(1); x < image.width - scale.Edge(1); ++x) {
      if (!(image.At(x, y) == inside)) {
        ++inkRows;
        break;
      }
    }
  }
  const os::Point unscaled = os::TooltipWindow::SizeFor("Alpha", 1024.0f);
  EXPECT_GT(inkRows, int(unscaled.y) - 6);
  EXPECT_GE(frame.bottom - frame.top + 1.0f, unscaled.y - 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledTooltipTest, ::testing::Values(1.5, 2.0));

}  // namespace
