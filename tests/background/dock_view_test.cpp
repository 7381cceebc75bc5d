// DockView's painting: the gradient rows and the bottom line, for full and partial update areas.
#include "background/dock_view.h"

#include <gtest/gtest.h>

#include "backends/headless/driver.h"
#include "core/message.h"
#include "gui/default_colors.h"
#include "gui/layout_linear.h"
#include "gui/window.h"

namespace {

constexpr int INVALIDATE = 4242;
constexpr int STRIP_WIDTH = 120;

// A window that holds one DockView and repaints a part of it on request, from its own loop.
class StripWindow : public os::Window {
 public:
  StripWindow()
      : os::Window(os::Rect(0, 737, STRIP_WIDTH - 1, 767), "strip", "strip", os::WND_DOCK,
                   os::ALL_DESKTOPS) {
    m_view = new DockView(GetBounds(), "pcRootView", new os::HLayoutNode("pcRootNode"), 0xF, 0x4);
    AddChild(m_view);
  }
  void HandleMessage(os::Message* message) override {
    os::Rect area;
    if (message->GetCode() == INVALIDATE && message->FindRect("area", &area) == 0) {
      m_view->Invalidate(area);
      return;
    }
    os::Window::HandleMessage(message);
  }

 private:
  DockView* m_view;
};

class DockViewPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.Install();
    UseColours({100, 100, 100, 255}, {200, 200, 200, 255});
    window = new StripWindow();
    window->Show();
    driver.Sync();
    id = driver.FindWindow("strip");
    ASSERT_NE(id, 0u);
  }
  void TearDown() override {
    window->Terminate();
    delete window;
  }

  static void UseColours(os::Color32_s c2, os::Color32_s c4) {
    os::set_default_color(2, c2);
    os::set_default_color(4, c4);
  }
  void Repaint(const os::Rect& area) {
    driver.ClearPresentedAreas(id);
    os::Message request(INVALIDATE);
    request.AddRect("area", area);
    window->PostMessage(&request);
    driver.Sync();
  }
  void ExpectRow(int y, os::Color32_s colour, int x0 = 0, int x1 = STRIP_WIDTH - 1) {
    for (int x = x0; x <= x1; ++x) {
      const os::Color32_s p = driver.Pixel(id, x, y);
      ASSERT_TRUE(p.red == colour.red && p.green == colour.green && p.blue == colour.blue)
          << "row " << y << " x " << x << ": " << int(p.red) << "," << int(p.green) << ","
          << int(p.blue);
    }
  }

  os::headless::Driver driver;
  StripWindow* window = nullptr;
  os::NativeWindowId id = 0;
};

// Row y of the example palette is (255 - 3y, 5y, 5y); the line is (113, 113, 113).
os::Color32_s ExampleRow(int y) {
  return os::Color32_s(255 - 3 * y, 5 * y, 5 * y);
}

TEST_F(DockViewPaint, FullPaintMatchesTheWorkedExample) {
  for (int y = 0; y < 30; ++y) ExpectRow(y, ExampleRow(y));
  ExpectRow(0, {255, 0, 0});
  ExpectRow(10, {225, 50, 50});
  ExpectRow(29, {168, 145, 145});
  ExpectRow(30, {113, 113, 113});
}

// After the palette changes, only what an update area covers is painted in the new colours; each
// row keeps the colour it has in a full paint, whatever row the area starts at.
TEST_F(DockViewPaint, PartialUpdatesPaintOnlyTheirRows) {
  UseColours({0, 0, 0, 255}, {0, 0, 0, 255});  // end colour black: row y is (255 - 8y, 0, 0)
  const auto newRow = [](int y) { return os::Color32_s(255 - 8 * y, 0, 0); };

  Repaint(os::Rect(0, 10, STRIP_WIDTH - 1, 12));
  ExpectRow(9, ExampleRow(9));
  ExpectRow(10, newRow(10));
  ExpectRow(11, newRow(11));
  ExpectRow(12, newRow(12));
  ExpectRow(13, ExampleRow(13));
  ExpectRow(30, {113, 113, 113});  // no line for an area above row 30

  Repaint(os::Rect(0, 30, STRIP_WIDTH - 1, 30));  // only the line
  ExpectRow(29, ExampleRow(29));
  ExpectRow(30, {63, 63, 63});  // black tinted halfway to grey

  Repaint(os::Rect(20, 25, 40, 30));  // lines span the area's own left and right edges
  ExpectRow(26, newRow(26), 20, 40);
  ExpectRow(26, ExampleRow(26), 41, 60);
  EXPECT_EQ(driver.Pixel(id, 19, 26), ExampleRow(26));
}

TEST_F(DockViewPaint, AChannelWithAStepBelowOneStaysConstant) {
  // Start red 255/0/0, end (240, 20, 0): red steps by 0, green by 0 (-20 / 30), blue stays 0.
  UseColours({240, 20, 0, 255}, {240, 20, 0, 255});
  Repaint(os::Rect(0, 0, STRIP_WIDTH - 1, 30));
  for (int y : {0, 15, 29}) ExpectRow(y, {255, 0, 0});
}

}  // namespace
