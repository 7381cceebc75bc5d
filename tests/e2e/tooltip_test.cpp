// Tooltips end to end, under openbox with the test's own client windows: resting the pointer on
// a window's button shows a tooltip window above the strip with the window's whole title, also
// when the button is far too narrow for it; it takes no input and goes when the pointer leaves.
#include <gtest/gtest.h>
#include <xcb/shape.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "capture.h"
#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

// The toolkit's tooltip colours: a black border and text on light yellow.
constexpr uint32_t TOOLTIP_BORDER = 0x000000, TOOLTIP_FACE = 0xFFFACD;

class TooltipTest : public TarvoSessionTest {
 protected:
  // Client windows titled `titles`, each with its button in the row.
  void OpenWindows(const std::vector<std::string>& titles) {
    std::vector<xcb_window_t> windows;
    for (size_t i = 0; i < titles.size(); ++i) {
      windows.push_back(x().CreateClient(titles[i], {40 + 20 * int(i), 40, 200, 100}));
    }
    x().SelectInput(x().Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    ASSERT_TRUE(x().WaitUntil([&] {
      const auto list = x().Property32(x().Root(), "_NET_CLIENT_LIST");
      return list && std::all_of(windows.begin(), windows.end(), [&](xcb_window_t w) {
               return std::find(list->begin(), list->end(), w) != list->end();
             });
    }));
    ASSERT_TRUE(session->Sync());
  }

  // Rests the pointer on the strip at `column` and waits until tarvo maps its tooltip window.
  xcb_window_t HoverForTooltip(int column) {
    x().SelectInput(x().Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    x().MovePointer(column, x().ScreenHeight() - DOCK_HEIGHT / 2);
    xcb_window_t tooltip = XCB_WINDOW_NONE;
    const xcb_atom_t type = x().Atom("_NET_WM_WINDOW_TYPE_TOOLTIP");
    x().WaitUntil(
        [&] { return tooltip != XCB_WINDOW_NONE; }, WATCHDOG,
        [&](const xcb_generic_event_t& event) {
          if ((event.response_type & 0x7f) != XCB_MAP_NOTIFY) return;
          const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
          const auto types = x().Property32(map.window, "_NET_WM_WINDOW_TYPE");
          if (map.override_redirect && types && !types->empty() && types->front() == type) {
            tooltip = map.window;
          }
        });
    return tooltip;
  }

  // What a user sees of the tooltip, checked against the title it must show in full.
  void ExpectTooltipShowing(xcb_window_t tooltip, const std::string& title) {
    EXPECT_EQ(x().PropertyBytes(tooltip, "_NET_WM_NAME").value_or(""), title);
    const std::optional<Geometry> g = x().RootGeometry(tooltip);
    ASSERT_TRUE(g);
    EXPECT_GE(g->x, 0);
    EXPECT_LE(g->x + g->width, x().ScreenWidth());
    EXPECT_GE(g->y, 0);
    EXPECT_LE(g->y + g->height, x().ScreenHeight() - DOCK_HEIGHT) << "it covers the strip";
    // Passes every press and move to what lies below: an empty input shape.
    xcb_shape_get_rectangles_reply_t* input = xcb_shape_get_rectangles_reply(
        x().get(), xcb_shape_get_rectangles(x().get(), tooltip, XCB_SHAPE_SK_INPUT), nullptr);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->rectangles_len, 0) << "the tooltip takes pointer input";
    std::free(input);
    // Painted: its border, its face, and ink of the text on it.
    ASSERT_TRUE(session->Sync());
    const std::optional<Capture> shot = capture(x().get(), tooltip, 0, 0, g->width, g->height);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->At(0, 0), TOOLTIP_BORDER);
    EXPECT_EQ(shot->At(g->width - 1, g->height - 1), TOOLTIP_BORDER);
    EXPECT_EQ(shot->At(2, 1), TOOLTIP_FACE);
    const long ink = std::count_if(shot->pixels.begin(), shot->pixels.end(),
                                   [](uint32_t p) { return p != TOOLTIP_FACE; });
    EXPECT_GT(ink, 2 * (g->width + g->height)) << "no text on the tooltip";
  }

  // Moves the pointer off the strip and waits until the tooltip is no longer viewable.
  bool LeaveAndWaitGone(xcb_window_t tooltip) {
    x().MovePointer(x().ScreenWidth() / 2, x().ScreenHeight() / 2);
    return x().WaitUntil([&] { return !x().IsViewable(tooltip); });
  }
};

TEST_F(TooltipTest, RestingOnAButtonShowsTheWholeTitleAboveTheStrip) {
  ASSERT_TRUE(session);
  const std::string title = "Notes";
  OpenWindows({title});
  const xcb_window_t tooltip = HoverForTooltip(x().ScreenWidth() / 2);
  ASSERT_NE(tooltip, XCB_WINDOW_NONE) << "no tooltip window appeared";
  ExpectTooltipShowing(tooltip, title);
  EXPECT_TRUE(LeaveAndWaitGone(tooltip));
}

TEST_F(TooltipTest, AButtonTooNarrowForItsTitleShowsItInFull) {
  ASSERT_TRUE(session);
  std::vector<std::string> titles;
  for (char c = 'a'; c < 'a' + 14; ++c) {
    titles.push_back(std::string("window ") + c + ", whose title no button of a crowded row fits");
  }
  OpenWindows(titles);
  const xcb_window_t tooltip = HoverForTooltip(x().ScreenWidth() / 2);
  ASSERT_NE(tooltip, XCB_WINDOW_NONE) << "no tooltip window appeared";
  const std::string shown = x().PropertyBytes(tooltip, "_NET_WM_NAME").value_or("");
  EXPECT_NE(std::find(titles.begin(), titles.end(), shown), titles.end())
      << "\"" << shown << "\" is no window's whole title";
  ExpectTooltipShowing(tooltip, shown);
  // Fourteen buttons share the row: each is far narrower than the tooltip with the title.
  const std::optional<Geometry> g = x().RootGeometry(tooltip);
  ASSERT_TRUE(g);
  EXPECT_GT(g->width, x().ScreenWidth() / int(titles.size()));
  EXPECT_TRUE(LeaveAndWaitGone(tooltip));
}

}  // namespace
}  // namespace tarvo::test
