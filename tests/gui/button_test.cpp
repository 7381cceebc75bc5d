// Buttons under the mouse: which presses and releases send the button's message, and where to.
#include <gtest/gtest.h>

#include "core/looper.h"
#include "core/message.h"
#include "gui/button.h"
#include "gui_test_support.h"

namespace gui_test {
namespace {

using os::Point;
using os::Rect;

// Differs from the codes 1 and 3 that the queue-order test posts itself, so a recorded sequence
// shows which entry came from the button.
constexpr int kClickCode = 77;

// One mouse event for PostMouse. The position is in window coordinates, not relative to the
// button.
struct Step {
  int code;  // M_MOUSE_DOWN, M_MOUSE_UP or M_MOUSE_MOVED
  Point where;
  int buttons;
};

struct ClickCase {
  const char* name;
  std::vector<Step> steps;  // on a button at (10, 5) .. (29, 19) of a 40 x 30 window
  bool enabled;
  // Compared as that many copies of kClickCode, so an extra click fails the case just as a lost
  // one does.
  size_t messages;  // how many click messages arrive
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.name;
}

// Both TEST_P bodies below run over the same table, so each row is checked once with a separate
// target and once with the window as receiver.
class ButtonClickTest : public GuiTest, public ::testing::WithParamInterface<ClickCase> {};

// A looper that only counts what reaches it.
class CountingLooper : public os::Looper {
 public:
  CountingLooper() : os::Looper("counter") {}
  // Terminate has to run in this destructor, while codes and the HandleMessage override still
  // exist; the members go once this body ends, and the base class after them.
  ~CountingLooper() override { Terminate(); }
  void HandleMessage(os::Message* message) override { codes.push_back(message->GetCode()); }
  std::vector<int> codes;
};

// Posts the whole sequence before the single Sync, so a caller sees only the final outcome. A test
// that needs the state between events must sync after each one itself.
void Replay(TestWindow& window, const std::vector<Step>& steps) {
  for (const Step& s : steps) PostMouse(window, s.code, s.where, s.buttons);
  Sync();
}

TEST_P(ButtonClickTest, SendsItsMessageToItsTarget) {
  const ClickCase& c = GetParam();
  // Declared before the window so that it is destroyed after it: the button keeps a pointer to
  // this looper for as long as it exists.
  CountingLooper target;
  target.StartThread();
  TestWindow window;
  auto* button = new os::Button(Rect(10, 5, 29, 19), "button", "OK", new os::Message(kClickCode));
  button->SetTarget(nullptr, &target);
  button->SetEnable(c.enabled);
  window.AddChild(button);
  window.Show();
  Replay(window, c.steps);
  // The parentheses matter: they build c.messages copies of the code, {77} for 1 and an empty list
  // for 0. Braces would build the two-element list {1, 77}.
  EXPECT_EQ(target.codes, std::vector<int>(c.messages, kClickCode));
  EXPECT_TRUE(window.codes.empty()) << "a button with a target sends nothing to its window";
  EXPECT_FALSE(button->GetValue().AsBool()) << "the pressed look ends with the release";
}

// No SetTarget call here, so the click has to arrive in the window's own list of codes.
TEST_P(ButtonClickTest, WithoutTargetSendsItsMessageToItsWindow) {
  const ClickCase& c = GetParam();
  TestWindow window;
  auto* button = new os::Button(Rect(10, 5, 29, 19), "button", "OK", new os::Message(kClickCode));
  button->SetEnable(c.enabled);
  window.AddChild(button);
  window.Show();
  Replay(window, c.steps);
  EXPECT_EQ(window.codes, std::vector<int>(c.messages, kClickCode));
  EXPECT_TRUE(window.allOnLoopThread);
}

// The button covers x 10 to 29 and y 5 to 19. (15, 10) lies in it, while (35, 25) misses it on
// both axes but is still inside the 40 x 30 window.
const Point kInside(15, 10);
const Point kOutside(35, 25);

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ButtonClickTest,
    ::testing::Values(ClickCase{"FirstButtonInside",
                                {{os::M_MOUSE_DOWN, kInside, 1}, {os::M_MOUSE_UP, kInside, 1}},
                                true,
                                1},
                      ClickCase{"ReleasedOutside",
                                {{os::M_MOUSE_DOWN, kInside, 1}, {os::M_MOUSE_UP, kOutside, 1}},
                                true,
                                0},
                      ClickCase{"LeftAndCameBack",
                                {{os::M_MOUSE_DOWN, kInside, 1},
                                 {os::M_MOUSE_MOVED, kOutside, 1},
                                 {os::M_MOUSE_MOVED, kInside, 1},
                                 {os::M_MOUSE_UP, kInside, 1}},
                                true,
                                1},
                      ClickCase{"SecondButton",
                                {{os::M_MOUSE_DOWN, kInside, 2}, {os::M_MOUSE_UP, kInside, 2}},
                                true,
                                0},
                      ClickCase{"PressedOutsideReleasedInside",
                                {{os::M_MOUSE_DOWN, kOutside, 1}, {os::M_MOUSE_UP, kInside, 1}},
                                true,
                                0},
                      ClickCase{"Disabled",
                                {{os::M_MOUSE_DOWN, kInside, 1}, {os::M_MOUSE_UP, kInside, 1}},
                                false,
                                0}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(GuiTest, ButtonShowsPressedWhilePressedOverIt) {
  TestWindow window;
  auto* button = new os::Button(Rect(10, 5, 29, 19), "button", "OK", new os::Message(kClickCode));
  window.AddChild(button);
  window.Show();
  const struct {
    Step step;
    bool pressed;
  } track[] = {{{os::M_MOUSE_DOWN, kInside, 1}, true},
               {{os::M_MOUSE_MOVED, kOutside, 1}, false},
               {{os::M_MOUSE_MOVED, kInside, 1}, true},
               {{os::M_MOUSE_UP, kInside, 1}, false}};
  // Syncs after every event, unlike Replay, because the look between press and release is what is
  // being checked.
  for (const auto& t : track) {
    PostMouse(window, t.step.code, t.step.where, t.step.buttons);
    Sync();
    EXPECT_EQ(button->GetValue().AsBool(), t.pressed) << "after event " << t.step.code;
  }
}

TEST_F(GuiTest, ClickMessageIsQueuedBehindWhatWasAlreadyPosted) {
  TestWindow window;
  window.AddChild(new os::Button(Rect(10, 5, 29, 19), "button", "OK", new os::Message(kClickCode)));
  window.Show();
  // With the loop held, 1, the mouse events and 3 are all queued before any is handled. The button
  // sends its message only when the release is processed, by which time 3 is already waiting,
  // hence 1, 3, 77. Delivery straight from the mouse handler would give 1, 77, 3.
  window.HoldLoop();
  window.PostMessage(1);
  Click(window, kInside, 1);
  window.PostMessage(3);
  window.ReleaseLoop();
  Sync();
  EXPECT_EQ(window.codes, (std::vector<int>{1, 3, kClickCode}));
  EXPECT_TRUE(window.allOnLoopThread);
}

}  // namespace
}  // namespace gui_test
