// The toolkit's own application icon, which a backend sends for a window whose application has no
// icon anywhere, drawn in a window's button in the running strip: pixel for pixel where it is
// opaque, the button's face where it is clear.
#include <gtest/gtest.h>

#include <memory>

#include "backends/registry/shared_icon.h"
#include "buttons/window_button.h"
#include "gui/default_colors.h"
#include "platform/window_notification.h"
#include "tests/windowlist/row_probe.h"
#include "tests/windowlist/shown_strip_test.h"
#include "xdg/fallback_icon.h"

namespace {

// Where a button that is neither pressed nor focused puts its icon: 3 pixels in from its left
// edge, centred in its height.
constexpr int ICON_INSET = 3;

using FallbackIconTest = ShownStripTest;

TEST_F(FallbackIconTest, ShowsInTheButtonAsDrawn) {
  const std::shared_ptr<const os::IconPixels> icon = os::xdg::fallback_icon();
  const os::registry::SharedIcon shared(*icon);
  os::RegistryEntry entry = Client("w", "xmessage", 1, 1);
  entry.iconHandle = shared.Handle();
  ASSERT_EQ(cDriver.RegisterWindow(entry), os::OK);
  cDriver.Sync();

  const std::vector<WindowButton*> row = RowButtons(*pcStrip->pcView);
  ASSERT_EQ(row.size(), 2u);  // the spacer before the button, then the button
  const WindowButton* button = row[1];
  ASSERT_NE(button, nullptr);
  const os::Rect frame = button->ConvertToWindow(button->GetBounds());
  const int left = int(frame.left) + ICON_INSET;
  const int top = int(frame.top + (frame.bottom - frame.top) / 2.0f - icon->height / 2.0f);
  const os::NativeWindowId strip = cDriver.FindWindow("strip");
  const uint32_t face = os::get_default_color(os::COLOR_NORMAL).Pack();
  int opaque = 0;
  for (int y = 0; y < icon->height; ++y) {
    for (int x = 0; x < icon->width; ++x) {
      const uint32_t drawn = cDriver.Pixel(strip, left + x, top + y).Pack();
      const uint32_t pixel = icon->pixels[size_t(y) * icon->width + x];
      if (pixel >> 24 == 0xff) {
        ++opaque;
        EXPECT_EQ(drawn, pixel) << x << "," << y;
      } else if (pixel >> 24 == 0) {
        EXPECT_EQ(drawn, face) << x << "," << y;
      }
    }
  }
  EXPECT_GT(opaque, icon->width * icon->height / 2) << "an icon with little to see";
}

}  // namespace
