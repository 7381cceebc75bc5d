// Window buttons narrower than their icon and title, side by side in a row with a gap of the
// row's own colour between them, as a crowded strip lays them out: each paints only inside its
// own frame, and inside it exactly what it paints alone in a window of its own size.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/driver.h"
#include "buttons/window_button.h"
#include "core/message.h"
#include "gui/view.h"
#include "gui/window.h"
#include "images/bitmap_image.h"

namespace {

constexpr int HEIGHT = 29;  // a row button's height in the strip
constexpr int GAP = 2;      // columns of the row's own colour between two buttons
constexpr uint32_t ICON = 0xFF1E90FF;
constexpr os::Color32_s ROW(12, 34, 56);
// From narrower than the icon's inset to wider than icon and title together.
const std::vector<int> WIDTHS = {1, 3, 5, 10, 20, 26, 27, 30, 45, 70};

// The row's background: one colour, so that any stray pixel of a button shows.
class RowView : public os::View {
 public:
  explicit RowView(const os::Rect& frame) : os::View(frame, "row") {}
  void Paint(const os::Rect&) override { FillRect(GetBounds(), ROW); }
};

WindowButton* MakeButton(const os::Rect& frame) {
  auto* button = new WindowButton(frame, "button", "", new os::Message(0),
                                  WINDOW_BUTTON_RESIZE_MASK, WINDOW_BUTTON_FLAGS);
  button->SetTitle("A title far too long for any of these buttons");
  const std::vector<uint32_t> pixels(24 * 24, ICON);
  auto icon = std::make_unique<os::BitmapImage>();
  icon->SetBitmapData(reinterpret_cast<const uint8_t*>(pixels.data()), os::IPoint(24, 24),
                      os::CS_RGBA32);
  button->SetImage(std::move(icon));
  return button;
}

class Host : public os::Window {
 public:
  Host(const os::Rect& frame, const char* name) : os::Window(frame, name, name) {}
  ~Host() override { Terminate(); }
};

TEST(NarrowButtonsTest, EachPaintsInsideItsFrameWhatItPaintsAlone) {
  os::headless::Driver driver;
  driver.Install();
  int rowWidth = GAP;
  for (int w : WIDTHS) rowWidth += w + GAP;
  Host row(os::Rect(0, 0, float(rowWidth - 1), float(HEIGHT - 1)), "row");
  auto* background = new RowView(row.GetBounds());
  row.AddChild(background);
  std::vector<int> lefts;
  int left = GAP;
  for (int w : WIDTHS) {
    lefts.push_back(left);
    background->AddChild(
        MakeButton(os::Rect(float(left), 0, float(left + w - 1), float(HEIGHT - 1))));
    left += w + GAP;
  }
  row.Show();
  driver.Sync();
  const os::NativeWindowId rowId = driver.FindWindow("row");

  for (size_t i = 0; i < WIDTHS.size(); ++i) {
    const int w = WIDTHS[i];
    SCOPED_TRACE("a button " + std::to_string(w) + " pixels wide");
    const std::string name = "alone" + std::to_string(w);
    Host alone(os::Rect(0, 100, float(w - 1), float(100 + HEIGHT - 1)), name.c_str());
    alone.AddChild(MakeButton(os::Rect(0, 0, float(w - 1), float(HEIGHT - 1))));
    alone.Show();
    driver.Sync();
    const os::NativeWindowId aloneId = driver.FindWindow(name.c_str());
    int differing = 0;
    for (int y = 0; y < HEIGHT; ++y) {
      for (int x = 0; x < w; ++x) {
        differing += driver.Pixel(rowId, lefts[i] + x, y) != driver.Pixel(aloneId, x, y);
      }
    }
    EXPECT_EQ(differing, 0) << "pixels inside the frame differ from the button painted alone";
  }
  // The gaps show the row's own colour: no button painted past its frame.
  for (size_t i = 0; i <= WIDTHS.size(); ++i) {
    const int gapLeft = i == 0 ? 0 : lefts[i - 1] + WIDTHS[i - 1];
    for (int x = gapLeft; x < gapLeft + GAP; ++x) {
      for (int y = 0; y < HEIGHT; ++y) {
        ASSERT_EQ(driver.Pixel(rowId, x, y), ROW) << "column " << x << " row " << y;
      }
    }
  }
}

}  // namespace
