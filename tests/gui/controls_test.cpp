// Controls: the image button's look, the separator's line, the invoker's results, repainting on
// changes of value, label and state, and the default colours.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "core/message.h"
#include "core/messenger.h"
#include "gui/control.h"
#include "gui/default_colors.h"
#include "gui/image_button.h"
#include "gui/separator.h"
#include "gui/size_limits.h"
#include "gui_test_support.h"
#include "images/bitmap_image.h"

namespace gui_test {
namespace {

using os::Point;
using os::Rect;
using PixelSet = std::set<std::pair<int, int>>;

// The separator's mask and flags as a dock passes them; none of them changes how it draws.
constexpr uint32_t kSeparatorResizeMask = os::CF_FOLLOW_LEFT | os::CF_FOLLOW_TOP;
constexpr uint32_t kSeparatorFlags =
    os::VF_FULL_UPDATE_ON_RESIZE | os::VF_WILL_DRAW | os::VF_TRANSPARENT | os::VF_FOCUS_ON_CLICK;

// Gives the complement of the set within a w x h window. Block takes inclusive corners, hence w -
// 1 and h - 1. For the 16 icon pixels in a 40 x 30 window, 1184 remain. Pixels of the set outside
// the window are ignored by erase.
PixelSet AllBut(const PixelSet& some, int w, int h) {
  PixelSet rest = Block(0, 0, w - 1, h - 1);
  for (const auto& p : some) rest.erase(p);
  return rest;
}

// Returns a new image by raw pointer; the tests pass it straight to an ImageButton and do not
// delete it themselves.
os::BitmapImage* RedSquare(int side) {
  auto* image = new os::BitmapImage();
  std::vector<uint32_t> pixels(size_t(side) * size_t(side), kRed.Pack());
  // The pixels are tightly packed, side values per row. The vector dies when this function
  // returns, so the pointer handed over is good only until then.
  image->SetBitmapData(reinterpret_cast<const uint8_t*>(pixels.data()), os::IPoint(side, side),
                       os::CS_RGBA32);
  return image;
}

// A blue background under everything, so that what a control leaves alone shows blue.
ProbeView* BlueBackground(TestWindow& window) {
  // Callers add the control under test as a child of this view, which starts at the window's
  // origin, so frames given to the control can be read as window coordinates.
  auto* background =
      new ProbeView(window.GetBounds(), [](ProbeView& v) { v.FillRect(v.GetBounds(), kBlue); });
  window.AddChild(background);
  return background;
}

TEST_F(GuiTest, ImageButtonShowsOnlyItsIconCentredAndShiftedWhilePressed) {
  TestWindow window;  // 40 x 30
  ProbeView* background = BlueBackground(window);
  // As the dock makes its desktop button: icon only, no frame, label below but not shown.
  background->AddChild(new os::ImageButton(Rect(10, 5, 29, 24), "icon", "hidden label",
                                           new os::Message(1), RedSquare(4), os::IB_TEXT_BOTTOM,
                                           false, false, false, 0x5, 0x7));
  window.Show();
  Sync();
  const os::NativeWindowId id = fake->LastId();
  // The button is 20 x 20 from (10, 5) and the icon 4 x 4, leaving (20 - 4) / 2 = 8 pixels on each
  // side: x 18 to 21, y 13 to 16.
  const PixelSet centred = Block(18, 13, 21, 16);
  EXPECT_EQ(PixelsOf(*fake, id, kRed, 40, 30), centred);
  // Red alone would not show a stray frame, label or background fill. Requiring blue everywhere
  // else does.
  EXPECT_EQ(PixelsOf(*fake, id, kBlue, 40, 30), AllBut(centred, 40, 30));

  // No release follows, so the button is still held down when the pixels are read.
  PostMouse(window, os::M_MOUSE_DOWN, Point(15, 10), 1);
  Sync();
  // The pressed icon moves one pixel right and one down. The blue check after it also proves that
  // the column and row it left were repainted.
  const PixelSet shifted = Block(19, 14, 22, 17);
  EXPECT_EQ(PixelsOf(*fake, id, kRed, 40, 30), shifted);
  EXPECT_EQ(PixelsOf(*fake, id, kBlue, 40, 30), AllBut(shifted, 40, 30));
}

TEST_F(GuiTest, ImageButtonWithAnEmptyImageDrawsNothingAndKeepsASaneSize) {
  TestWindow window;
  BlueBackground(window)->AddChild(new os::ImageButton(Rect(10, 5, 29, 24), "icon", "",
                                                       new os::Message(1), new os::BitmapImage(), 4,
                                                       false, false, false, 0x5, 0x7));
  window.Show();
  Sync();
  EXPECT_EQ(PixelsOf(*fake, fake->LastId(), kBlue, 40, 30), Block(0, 0, 39, 29));

  // An empty image and a missing one both fall back to the minimum side. The 22-pixel icon gives
  // 30, which is 8 more than the icon in each direction.
  struct {
    os::BitmapImage* image;
    Point size;
  } sizes[] = {{new os::BitmapImage(), Point(os::ImageButton::kMinSide, os::ImageButton::kMinSide)},
               {nullptr, Point(os::ImageButton::kMinSide, os::ImageButton::kMinSide)},
               {RedSquare(22), Point(30, 30)}};
  for (const auto& s : sizes) {
    os::ImageButton button(Rect(), "b", "", nullptr, s.image, 4, false, false, false, 0x5, 0x7);
    EXPECT_EQ(button.GetPreferredSize(false), s.size);
    // The largest size equals the smallest, so a layout has no room to stretch the button.
    EXPECT_EQ(button.GetPreferredSize(true), s.size);
  }
}

// The line is two pixels thick, shadow first and shine next to it. In a frame covering x 10 to 15
// these are the two middle columns, 12 and 13, over the full height; orientation 0 does the same
// with rows.
TEST_F(GuiTest, SeparatorPaintsAnEtchedLineAcrossItsMiddle) {
  const os::Color32_s shadow = os::get_default_color(os::COLOR_SHADOW);
  const os::Color32_s shine = os::get_default_color(os::COLOR_SHINE);
  const struct {
    int orientation;
    Rect frame;
    PixelSet shadowPixels;
    PixelSet shinePixels;
  } cases[] = {{1, Rect(10, 0, 15, 29), Block(12, 0, 12, 29), Block(13, 0, 13, 29)},
               {0, Rect(0, 10, 39, 15), Block(0, 12, 39, 12), Block(0, 13, 39, 13)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    // A new window for each case keeps pixels of the previous orientation out of the comparison,
    // and LastId then refers to this one.
    TestWindow window;
    BlueBackground(window)->AddChild(
        new os::Separator(c.frame, "", c.orientation, kSeparatorResizeMask, kSeparatorFlags));
    window.Show();
    Sync();
    const os::NativeWindowId id = fake->LastId();
    EXPECT_EQ(PixelsOf(*fake, id, shadow, 40, 30), c.shadowPixels);
    EXPECT_EQ(PixelsOf(*fake, id, shine, 40, 30), c.shinePixels);
    // Shadow and shine together form the whole drawing; every other pixel, even inside the
    // separator's frame, must stay blue.
    PixelSet line = c.shadowPixels;
    line.insert(c.shinePixels.begin(), c.shinePixels.end());
    EXPECT_EQ(PixelsOf(*fake, id, kBlue, 40, 30), AllBut(line, 40, 30));
  }
}

// Along the line the smallest size is 0 and the largest unlimited, while across it both are the
// thickness. The row with orientation 7 pins down that this value is treated like 1, not like 0.
TEST(SeparatorSize, ThinAcrossUnlimitedAlong) {
  const float thick = os::Separator::kThickness;
  const struct {
    int orientation;
    bool largest;
    Point size;
  } cases[] = {{1, false, Point(thick, 0)},
               {1, true, Point(thick, os::SIZE_UNLIMITED)},
               {0, false, Point(0, thick)},
               {0, true, Point(os::SIZE_UNLIMITED, thick)},
               {7, true, Point(thick, os::SIZE_UNLIMITED)}};
  for (const auto& c : cases) {
    os::Separator separator(Rect(), "", c.orientation, kSeparatorResizeMask, kSeparatorFlags);
    EXPECT_EQ(separator.GetPreferredSize(c.largest), c.size)
        << "orientation " << c.orientation << " largest " << c.largest;
  }
}

class PaintCountingControl : public os::Control {
 public:
  PaintCountingControl() : os::Control(Rect(0, 0, 9, 9), "control", "label", nullptr, 0x5, 0) {}
  // Draws nothing and ignores the update area: only the number of calls matters.
  void Paint(const Rect&) override { ++paints; }
  int paints = 0;
};

TEST_F(GuiTest, ControlRepaintsWhenValueLabelOrStateChange) {
  TestWindow window;
  auto* control = new PaintCountingControl;
  window.AddChild(control);
  window.Show();
  Sync();
  // The order of the rows matters, since each "same" or "again" row repeats the change made just
  // before it and expects no repaint. The first row relies on a new control's value not being true
  // already.
  const struct {
    const char* what;
    std::function<void()> change;
    int paints;  // expected paints for the change
  } changes[] = {{"value", [&] { control->SetValue(true); }, 1},
                 {"same value", [&] { control->SetValue(true); }, 0},
                 {"label", [&] { control->SetLabel("other"); }, 1},
                 {"same label", [&] { control->SetLabel("other"); }, 0},
                 {"disable", [&] { control->SetEnable(false); }, 1},
                 {"disable again", [&] { control->SetEnable(false); }, 0}};
  for (const auto& c : changes) {
    // Compares the difference, not the total, so the paints from showing the window do not count.
    const int before = control->paints;
    window.RunOnLoop(c.change);
    EXPECT_EQ(control->paints - before, c.paints) << c.what;
  }
  EXPECT_EQ(control->GetLabel(), "other");
  EXPECT_FALSE(control->IsEnabled());
  EXPECT_TRUE(control->GetValue().AsBool());
}

TEST_F(GuiTest, InvokerReportsWhereItCouldNotSend) {
  PaintCountingControl detached;  // in no window and without a target
  // Message and target are both missing here, yet the result is ERR_INVALID: the message is
  // checked first. Only once there is one does the missing target show, as ERR_NOT_FOUND.
  EXPECT_EQ(detached.Invoke(), os::ERR_INVALID) << "no message";
  detached.SetMessage(new os::Message(5));
  EXPECT_EQ(detached.Invoke(), os::ERR_NOT_FOUND) << "nowhere to send";

  TestWindow window;
  detached.SetTarget(nullptr, &window);
  EXPECT_EQ(detached.GetMessenger(), os::Messenger(nullptr, &window));
  window.Show();
  EXPECT_EQ(detached.Invoke(), os::OK);
  // A message passed to Invoke is sent in place of the control's own, so the window sees 5 and
  // then 6. This one lives on the stack and stays with the test.
  os::Message other(6);
  EXPECT_EQ(detached.Invoke(&other), os::OK);
  Sync();
  EXPECT_EQ(window.codes, (std::vector<int>{5, 6}));
  // A copy went out: the control keeps its own message.
  ASSERT_NE(detached.GetMessage(), nullptr);
  EXPECT_EQ(detached.GetMessage()->GetCode(), 5);
}

TEST(DefaultColors, UnknownIndicesFallBackAndChangeNothing) {
  std::vector<os::Color32_s> before;
  for (int i = 0; i < os::COLOR_COUNT; ++i) before.push_back(os::get_default_color(i));
  // COLOR_COUNT is the first index past the end and -1 the last before the start; the INT limits
  // catch index arithmetic that overflows.
  for (const int index : {-1, int(os::COLOR_COUNT), 1000, INT_MIN, INT_MAX}) {
    EXPECT_EQ(os::get_default_color(index), os::get_default_color(os::COLOR_NORMAL)) << index;
    os::set_default_color(index, os::Color32_s(1, 2, 3, 4));
  }
  // Compares the whole table, because a write through a bad index could land on any entry, not
  // just on the fallback colour.
  for (int i = 0; i < os::COLOR_COUNT; ++i) EXPECT_EQ(os::get_default_color(i), before[i]) << i;

  // The default colours are shared by the whole process, so the old value is saved and put back;
  // otherwise later tests would draw with the changed one. EXPECT rather than ASSERT in between
  // lets the restore run even after a mismatch.
  const os::Color32_s focus = os::get_default_color(os::COLOR_FOCUS);
  os::set_default_color(os::COLOR_FOCUS, os::Color32_s(9, 8, 7, 6));
  EXPECT_EQ(os::get_default_color(os::COLOR_FOCUS), os::Color32_s(9, 8, 7, 6));
  os::set_default_color(os::COLOR_FOCUS, focus);
}

}  // namespace
}  // namespace gui_test
