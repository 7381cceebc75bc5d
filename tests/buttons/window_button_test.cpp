// WindowButton: its model, visibility, preferred size, icons and duplication.
#include "buttons/window_button.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/message.h"
#include "core/messenger.h"
#include "images/bitmap.h"
#include "images/bitmap_image.h"

namespace {

// Checks WindowButton as a plain object, with no window on screen and no messages delivered. Each
// test builds a fresh button here, sets values on it and reads them back through its getters. Icon
// tests feed it solid squares from MakeIcon and compare single pixels through PixelOf, so one
// pixel can stand for the whole image. Expected filter results are computed at run time, either by
// filtering a second icon or by asking a second button. Duplicates are compared with their master,
// and in the fullest test read again after the master is destroyed.
std::unique_ptr<WindowButton> MakeButton(const char* pzLabel = "label") {
  auto* pcClick = new os::Message(0);
  pcClick->AddString("id", "w");
  // 4294967303 needs more than 32 bits. Cut to 32 bits it would read back as 7, so the last check
  // of the duplicate's message would catch a narrowed copy.
  pcClick->AddInt64("msg_port", (int64_t(1) << 32) + 7);
  return std::make_unique<WindowButton>(os::Rect(2.0f, 3.0f, 40.0f, 20.0f), "name", pzLabel,
                                        pcClick, WINDOW_BUTTON_RESIZE_MASK, WINDOW_BUTTON_FLAGS);
}

// A square image of one colour (0xAARRGGBB), as the window list makes icons.
std::unique_ptr<os::BitmapImage> MakeIcon(int nSize, uint32_t nColour) {
  // These pixels die when the function returns, so tests that read the image later rely on
  // SetBitmapData having copied them. The cast makes the multiplication run in size_t instead of
  // int.
  std::vector<uint32_t> cPixels(size_t(nSize) * nSize, nColour);
  auto pcImage = std::make_unique<os::BitmapImage>(os::IMAGE_DEFAULT);
  pcImage->SetBitmapData(reinterpret_cast<const uint8_t*>(cPixels.data()), os::IPoint(nSize, nSize),
                         os::CS_RGB32, os::IMAGE_DEFAULT);
  return pcImage;
}

// Steps to the row in bytes, using the bitmap's own row length, and only then indexes in 32-bit
// pixels, so padded rows still read correctly. The caller must keep x and y inside the image, as
// neither is checked.
uint32_t PixelOf(const os::BitmapImage* pcImage, int x, int y) {
  os::Bitmap* pcBitmap = const_cast<os::BitmapImage*>(pcImage)->LockBitmap();
  const auto* pnRow =
      reinterpret_cast<const uint32_t*>(pcBitmap->LockRaster() + y * pcBitmap->GetBytesPerRow());
  return pnRow[x];
}

TEST(WindowButtonTest, NewButtonHoldsNoWindowYet) {
  auto pcButton = MakeButton();
  EXPECT_EQ(pcButton->GetImage(), nullptr);
  EXPECT_EQ(pcButton->GetMinimizedImage(), nullptr);
  EXPECT_EQ(pcButton->GetID(), "");
  EXPECT_EQ(pcButton->GetTitle(), "");
  // The click message already carries a msg_port, yet the button's own port is still -1: the two
  // are separate values, and only SetMsgPort changes this one.
  EXPECT_EQ(pcButton->GetMsgPort(), -1);
  EXPECT_EQ(pcButton->GetDesktopMask(), 0u);
  EXPECT_FALSE(pcButton->GetMinimized());
  EXPECT_FALSE(pcButton->GetActive());
  EXPECT_FALSE(pcButton->GetUrgent());
  // With no desktop bit set, even a question about all 32 desktops finds nothing in common.
  for (uint32_t nMask : {0u, 1u, 0x80000000u, 0xFFFFFFFFu})
    EXPECT_FALSE(pcButton->GetVisible(nMask));
  // The constructor's arguments went to the toolkit's button.
  EXPECT_EQ(pcButton->GetLabel(), "label");
  EXPECT_EQ(pcButton->GetName(), "name");
  EXPECT_EQ(pcButton->GetFrame(), os::Rect(2.0f, 3.0f, 40.0f, 20.0f));
  EXPECT_EQ(pcButton->GetResizeMask(), os::CF_FOLLOW_LEFT | os::CF_FOLLOW_TOP);
  EXPECT_EQ(pcButton->GetFlags(),
            os::VF_FULL_UPDATE_ON_RESIZE | os::VF_WILL_DRAW | os::VF_TRANSPARENT);
}

// nWindowMask is stored in the button, while nAsked is the mask handed to GetVisible.
struct VisibleCase {
  uint32_t nWindowMask;
  bool bMinimized;
  uint32_t nAsked;
  bool bVisible;
};

class VisibleTest : public testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleTest, NeedsACommonDesktopBit) {
  auto pcButton = MakeButton();
  pcButton->SetDesktopMask(GetParam().nWindowMask);
  pcButton->SetMinimized(GetParam().bMinimized);
  EXPECT_EQ(pcButton->GetVisible(GetParam().nAsked), GetParam().bVisible);
}

// 0b101 and 0b100 share bit 2, so the button is visible; 0b101 and 0b010 share none. The top-bit
// case fails if the common bits are tested as a signed value greater than zero. The two minimized
// rows show that a minimized window keeps its button.
INSTANTIATE_TEST_SUITE_P(Masks, VisibleTest,
                         testing::Values(VisibleCase{0xFFFFFFFF, false, 0, false},
                                         VisibleCase{0, false, 0xFFFFFFFF, false},
                                         VisibleCase{0b101, false, 0b100, true},
                                         VisibleCase{0b101, false, 0b010, false},
                                         VisibleCase{0x80000000, true, 0x80000000, true},
                                         VisibleCase{0b011, true, 0b110, true}));

TEST(WindowButtonTest, PreferredSizes) {
  auto pcButton = MakeButton();
  EXPECT_EQ(pcButton->GetPreferredSize(false), os::Point(20.0f, 40.0f));
  // 16000000 is below 2^24, so a float holds it exactly and comparing for equality is sound.
  EXPECT_EQ(pcButton->GetPreferredSize(true), os::Point(16000000.0f, 16000000.0f));
}

TEST(WindowButtonTest, TitleIsTheLabelAndTheTooltipAndTheIdIsNeither) {
  auto pcButton = MakeButton();
  pcButton->SetTitle("Editor");
  EXPECT_EQ(pcButton->GetTitle(), "Editor");
  EXPECT_EQ(pcButton->GetLabel(), "Editor");
  EXPECT_EQ(pcButton->GetTooltip(), "Editor");
  EXPECT_EQ(pcButton->Duplicate()->GetTooltip(), "Editor");
  pcButton->SetID("id-1");
  EXPECT_EQ(pcButton->GetID(), "id-1");
  EXPECT_EQ(pcButton->GetLabel(), "Editor");
  EXPECT_EQ(pcButton->GetTooltip(), "Editor");
}

TEST(WindowButtonTest, MinimizedImageIsTheFilteredIcon) {
  auto pcButton = MakeButton();
  pcButton->SetImage(MakeIcon(24, 0xFFFF0000));
  const os::BitmapImage* pcMinimized = pcButton->GetMinimizedImage();
  ASSERT_NE(pcMinimized, nullptr);
  // The filter works in place, so sharing one image would grey the normal icon as well.
  ASSERT_NE(pcMinimized, pcButton->GetImage());
  EXPECT_EQ(pcMinimized->GetSize(), os::Point(24.0f, 24.0f));
  EXPECT_EQ(PixelOf(pcButton->GetImage(), 5, 5), 0xFFFF0000u) << "the icon itself is untouched";
  // Desaturated and faded: grey at half alpha reads as "not on screen".
  const os::Color32_s cGrey = os::Color32_s::Unpack(PixelOf(pcMinimized, 5, 5));
  EXPECT_EQ(cGrey.red, cGrey.green);
  EXPECT_EQ(cGrey.green, cGrey.blue);
  EXPECT_GT(cGrey.alpha, 0);
  EXPECT_LT(cGrey.alpha, 255);
  // What the toolkit's filter makes of the same icon.
  os::Message cFilter(os::IMAGE_FILTER_INACTIVE);
  auto pcReference = MakeIcon(24, 0xFFFF0000);
  pcReference->ApplyFilter(&cFilter);
  EXPECT_EQ(PixelOf(pcMinimized, 5, 5), PixelOf(pcReference.get(), 5, 5));
}

TEST(WindowButtonTest, SecondIconReplacesBothImages) {
  auto pcButton = MakeButton();
  pcButton->SetImage(MakeIcon(24, 0xFFFF0000));
  // Kept as a value, because the next SetImage replaces the image it was read from.
  const os::Color32_s cRedGrey =
      os::Color32_s::Unpack(PixelOf(pcButton->GetMinimizedImage(), 0, 0));
  pcButton->SetImage(MakeIcon(24, 0xFF0000FF));
  EXPECT_EQ(PixelOf(pcButton->GetImage(), 0, 0), 0xFF0000FFu);
  // A button that never had the red icon supplies the expected grey, so any trace of red in the
  // first button's minimized image shows up as a difference.
  auto pcBlueOnly = MakeButton();
  pcBlueOnly->SetImage(MakeIcon(24, 0xFF0000FF));
  EXPECT_EQ(PixelOf(pcButton->GetMinimizedImage(), 0, 0),
            PixelOf(pcBlueOnly->GetMinimizedImage(), 0, 0));
  // Red and blue must give different filtered pixels; otherwise the comparison above would also
  // pass with a stale minimized image.
  EXPECT_FALSE(os::Color32_s::Unpack(PixelOf(pcButton->GetMinimizedImage(), 0, 0)) == cRedGrey);
  pcButton->SetImage(nullptr);
  EXPECT_EQ(pcButton->GetImage(), nullptr);
  EXPECT_EQ(pcButton->GetMinimizedImage(), nullptr);
}

// The pixel copies read a plain block of 24 x 24 pixels; an icon of another size must not make
// them read past its pixels.
TEST(WindowButtonTest, IconOfAnotherSizeIsNeverOverread) {
  auto pcButton = MakeButton();
  // 16 x 16 gives 256 pixels, while a 24 x 24 block would read 576.
  pcButton->SetImage(MakeIcon(16, 0xFFFF0000));
  ASSERT_NE(pcButton->GetMinimizedImage(), nullptr);
  // The image object exists but holds no valid bitmap, so a null check alone does not tell whether
  // there is something to draw.
  EXPECT_FALSE(pcButton->GetMinimizedImage()->IsValid());
  auto pcDuplicate = pcButton->Duplicate();
  ASSERT_NE(pcDuplicate->GetImage(), nullptr);
  EXPECT_FALSE(pcDuplicate->GetImage()->IsValid());
  EXPECT_NE(pcDuplicate->GetMinimizedImage(), nullptr);
}

TEST(WindowButtonTest, DuplicateWithoutIconHasNoImages) {
  auto pcButton = MakeButton();
  auto pcDuplicate = pcButton->Duplicate();
  // Without an icon the duplicate gets null pointers, not the invalid image objects that an icon
  // of another size leads to.
  EXPECT_EQ(pcDuplicate->GetImage(), nullptr);
  EXPECT_EQ(pcDuplicate->GetMinimizedImage(), nullptr);
}

// Each combination of the two state flags reaches the duplicate as it was.
TEST(WindowButtonTest, DuplicateCopiesTheActiveAndUrgentFlags) {
  for (const bool bActive : {false, true}) {
    // The mixed pairs matter most: if the copy swapped the two flags, only they would fail.
    for (const bool bUrgent : {false, true}) {
      SCOPED_TRACE(testing::Message() << "active " << bActive << ", urgent " << bUrgent);
      auto pcMaster = MakeButton();
      pcMaster->SetActive(bActive);
      pcMaster->SetUrgent(bUrgent);
      EXPECT_EQ(pcMaster->GetActive(), bActive);
      EXPECT_EQ(pcMaster->GetUrgent(), bUrgent);
      auto pcDuplicate = pcMaster->Duplicate();
      EXPECT_EQ(pcDuplicate->GetActive(), bActive);
      EXPECT_EQ(pcDuplicate->GetUrgent(), bUrgent);
    }
  }
}

TEST(WindowButtonTest, DuplicateCarriesTheSameWindowWithItsOwnCopies) {
  // Differs from the title set below, so the duplicate's label "Title" can't have come from the
  // constructor's argument.
  auto pcMaster = MakeButton("old label");
  pcMaster->SetImage(MakeIcon(24, 0xFF336699));
  // Differs from the port in the click message, so mixing up the two in the duplicate would show.
  pcMaster->SetMsgPort(7);
  pcMaster->SetID("w");
  pcMaster->SetTitle("Title");
  pcMaster->SetMinimized(true);
  pcMaster->SetDesktopMask(0b1010);
  // Declared before the duplicate and so destroyed after it, which keeps the target alive as long
  // as the duplicate refers to it.
  os::Handler cTarget("target");
  pcMaster->SetTarget(&cTarget, nullptr);

  auto pcDuplicate = pcMaster->Duplicate();
  EXPECT_EQ(pcDuplicate->GetFrame(), pcMaster->GetFrame());
  EXPECT_EQ(pcDuplicate->GetName(), "name");
  EXPECT_EQ(pcDuplicate->GetLabel(), "Title");
  EXPECT_EQ(pcDuplicate->GetResizeMask(), os::CF_FOLLOW_LEFT | os::CF_FOLLOW_TOP);
  EXPECT_EQ(pcDuplicate->GetFlags(),
            os::VF_FULL_UPDATE_ON_RESIZE | os::VF_WILL_DRAW | os::VF_TRANSPARENT);
  EXPECT_EQ(pcDuplicate->GetMsgPort(), 7);
  EXPECT_EQ(pcDuplicate->GetID(), "w");
  EXPECT_EQ(pcDuplicate->GetTitle(), "Title");
  EXPECT_TRUE(pcDuplicate->GetMinimized());
  EXPECT_EQ(pcDuplicate->GetDesktopMask(), 0b1010u);
  EXPECT_TRUE(pcDuplicate->GetMessenger() == pcMaster->GetMessenger());

  // Its own images, with the master's pixels.
  ASSERT_NE(pcDuplicate->GetImage(), nullptr);
  ASSERT_NE(pcDuplicate->GetMinimizedImage(), nullptr);
  EXPECT_NE(pcDuplicate->GetImage(), pcMaster->GetImage());
  EXPECT_NE(pcDuplicate->GetMinimizedImage(), pcMaster->GetMinimizedImage());
  // Its own click message, with the same code and fields.
  os::Message* pcClick = pcDuplicate->GetMessage();
  ASSERT_NE(pcClick, nullptr);
  EXPECT_NE(pcClick, pcMaster->GetMessage());
  EXPECT_EQ(pcClick->GetCode(), 0);
  EXPECT_EQ(pcClick->CountNames(), 2);

  // Nothing of it depends on the master any more.
  pcMaster.reset();
  // (23, 23) is the last pixel of the 24 x 24 block, so a copy that stopped short would be noticed
  // here.
  EXPECT_EQ(PixelOf(pcDuplicate->GetImage(), 23, 23), 0xFF336699u);
  // The lambda returns the pixel by value, so its reference button may be destroyed before the
  // comparison.
  EXPECT_EQ(PixelOf(pcDuplicate->GetMinimizedImage(), 0, 0), [] {
    auto pcReference = MakeButton();
    pcReference->SetImage(MakeIcon(24, 0xFF336699));
    return PixelOf(pcReference->GetMinimizedImage(), 0, 0);
  }());
  os::String cID;
  int64_t nPort = 0;
  EXPECT_EQ(pcClick->FindString("id", &cID, 0), os::OK);
  EXPECT_EQ(cID, "w");
  EXPECT_EQ(pcClick->FindInt64("msg_port", &nPort, 0), os::OK);
  EXPECT_EQ(nPort, (int64_t(1) << 32) + 7);
}

}  // namespace
