// Icons of registered windows: import from a shared bitmap, sizing to 24 x 24, failed imports.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "images/bitmap.h"
#include "images/bitmap_image.h"
#include "tests/windowlist/notification.h"
#include "tests/windowlist/row_probe.h"
#include "tests/windowlist/test_desktop.h"
#include "windowlist/window_view.h"

namespace {

constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t BLUE = 0xFF0000FF;

// Shared bitmaps for the notifications of one test; a size of 0 stands for a stale handle.
class Icons {
 public:
  int Make(int nSize, uint32_t nColour) {
    if (nSize == 0) return Stale();
    auto pcBitmap = std::make_unique<os::Bitmap>(nSize, nSize, os::CS_RGBA32, os::BITMAP_SHARED);
    auto* pnPixels = reinterpret_cast<uint32_t*>(pcBitmap->LockRaster());
    for (int i = 0; i < nSize * nSize; ++i) pnPixels[i] = nColour;
    const int nHandle = pcBitmap->GetHandle();
    m_cBitmaps.push_back(std::move(pcBitmap));
    return nHandle;
  }
  // A handle that designated a bitmap once and designates none any more.
  int Stale() {
    os::Bitmap cBitmap(4, 4, os::CS_RGBA32, os::BITMAP_SHARED);
    const int nHandle = cBitmap.GetHandle();
    os::Bitmap::Unshare(nHandle);
    return nHandle;
  }
  os::Bitmap* Last() { return m_cBitmaps.back().get(); }

 private:
  std::vector<std::unique_ptr<os::Bitmap>> m_cBitmaps;
};

uint32_t PixelOf(os::BitmapImage* pcImage, int x, int y) {
  os::Bitmap* pcBitmap = pcImage->LockBitmap();
  const auto* pnRow =
      reinterpret_cast<const uint32_t*>(pcBitmap->LockRaster() + y * pcBitmap->GetBytesPerRow());
  return pnRow[x];
}

WindowButton* OnlyButton(const WindowView& cView) {
  const std::vector<WindowButton*> cRow = RowButtons(cView);
  return cRow.size() == 2 ? cRow[1] : nullptr;
}

struct IconCase {
  const char* pzName;
  int nRegisteredSize;  // -1: the registration has no icon; 0: a stale handle
  int nUpdatedSize;     // -1: no update; 0: an update with a stale handle
  bool bIconChanged;    // the update's "icon_changed"
  uint32_t nExpected;   // colour in the middle of the icon; 0: no icon at all
  // Failures name the case instead of dumping its bytes.
  friend void PrintTo(const IconCase& cCase, std::ostream* pcOut) { *pcOut << cCase.pzName; }
};

class IconTest : public testing::TestWithParam<IconCase> {};

TEST_P(IconTest, EndsAs24By24OrKeepsTheIconItHad) {
  const IconCase& cCase = GetParam();
  SetTestDesktop(0);
  Icons cIcons;
  WindowView cView;
  Note cRegistration = Note().Registered().Id("w").Title("W").Mask(1);
  if (cCase.nRegisteredSize >= 0) cRegistration.Icon(cIcons.Make(cCase.nRegisteredSize, RED));
  os::Message cFirst(cRegistration);
  cView.UpdateWindowView(&cFirst);
  if (cCase.nUpdatedSize >= 0) {
    os::Message cUpdate(Note()
                            .Id("w")
                            .Title("Updated")
                            .Minimized(true)
                            .Icon(cIcons.Make(cCase.nUpdatedSize, BLUE))
                            .IconChanged(cCase.bIconChanged));
    cView.UpdateWindowView(&cUpdate);
  }

  // A failed import drops the icon only: the rest of the notification applies and the row shows it.
  EXPECT_EQ(DescribeRow(cView), cCase.nUpdatedSize >= 0 ? "_ w:Updated*" : "_ w:W");
  WindowButton* pcButton = OnlyButton(cView);
  ASSERT_NE(pcButton, nullptr);
  if (cCase.nExpected == 0) {
    EXPECT_EQ(pcButton->GetImage(), nullptr);
    EXPECT_EQ(pcButton->GetMinimizedImage(), nullptr);
    return;
  }
  ASSERT_NE(pcButton->GetImage(), nullptr);
  ASSERT_NE(pcButton->GetMinimizedImage(), nullptr);
  EXPECT_EQ(pcButton->GetImage()->GetSize(), os::Point(24.0f, 24.0f));
  EXPECT_EQ(PixelOf(pcButton->GetImage(), 12, 12), cCase.nExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Icons, IconTest,
    testing::Values(IconCase{"NoIcon", -1, -1, false, 0},
                    IconCase{"Icon16IsSizedTo24", 16, -1, false, RED},
                    IconCase{"Icon24", 24, -1, false, RED},
                    IconCase{"Icon48IsSizedTo24", 48, -1, false, RED},
                    IconCase{"Icon1IsSizedTo24", 1, -1, false, RED},
                    IconCase{"StaleHandleAtRegistration", 0, -1, false, 0},
                    IconCase{"UpdateReplacesTheIcon", 24, 16, true, BLUE},
                    IconCase{"IconChangedFalseStillReplaces", 24, 24, false, BLUE},
                    IconCase{"StaleHandleAtUpdateKeepsTheIcon", 24, 0, true, RED},
                    IconCase{"UpdateBringsTheFirstIcon", -1, 24, true, BLUE}),
    [](const auto& cInfo) { return std::string(cInfo.param.pzName); });

TEST(IconTest, Icon24IsCopiedPixelForPixel) {
  SetTestDesktop(0);
  Icons cIcons;
  const int nHandle = cIcons.Make(24, 0);
  auto* pnPixels = reinterpret_cast<uint32_t*>(cIcons.Last()->LockRaster());
  for (uint32_t i = 0; i < 24 * 24; ++i) pnPixels[i] = 0xFF000000 | (i * 0x010307);
  WindowView cView;
  os::Message cNote(Note().Registered().Id("w").Mask(1).Icon(nHandle));
  cView.UpdateWindowView(&cNote);

  WindowButton* pcButton = OnlyButton(cView);
  ASSERT_NE(pcButton, nullptr);
  ASSERT_NE(pcButton->GetImage(), nullptr);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      ASSERT_EQ(PixelOf(pcButton->GetImage(), x, y), pnPixels[y * 24 + x]) << x << "," << y;
    }
  }
}

}  // namespace
