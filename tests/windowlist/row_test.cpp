// The row of the window list: desktop filtering, spacers, rebuilds and their release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/handler.h"
#include "gui/layout_spacer.h"
#include "tests/windowlist/notification.h"
#include "tests/windowlist/row_probe.h"
#include "tests/windowlist/test_desktop.h"
#include "windowlist/window_view.h"

namespace {

// Drives a WindowView directly, with no window around it, and checks which buttons and spacers its
// row holds. A test picks the desktop, feeds registrations through Apply, which passes a copy
// because UpdateWindowView takes a non-const message, and reads the row back with DescribeRow or
// as tokens. The desktop number is shared by the whole process, so tests that depend on it set it
// first. Changing it later does not touch the view, which is why an UpdateWindowView() call
// follows each switch.
void Apply(WindowView& cView, const os::Message& cNote) {
  os::Message cCopy(cNote);
  cView.UpdateWindowView(&cCopy);
}

// Registers windows "a", "b", ... with the given desktop masks, all titled by their id.
void RegisterMasks(WindowView& cView, const std::vector<int64_t>& cMasks) {
  for (size_t i = 0; i < cMasks.size(); ++i) {
    const std::string cID(1, char('a' + i));
    Apply(cView, Note().Registered().Id(cID.c_str()).Title(cID.c_str()).Mask(cMasks[i]));
  }
}

// Tokens stay usable after a button is deleted, when its pointer no longer is: Handler::FromToken
// tells whether the handler still exists. Spacers are skipped, so index 1 is the second button,
// not the second node.
std::vector<int> TokensOf(const std::vector<WindowButton*>& cRow) {
  std::vector<int> cTokens;
  for (WindowButton* pcButton : cRow) {
    if (pcButton != nullptr) cTokens.push_back(pcButton->GetToken());
  }
  return cTokens;
}

// The masks go to windows "a", "b", "c" in order, and pzRow is the exact DescribeRow text
// expected.
struct DesktopCase {
  const char* pzName;
  int nDesktop;
  std::vector<int64_t> cMasks;
  const char* pzRow;
  // Failures name the case instead of dumping its bytes.
  friend void PrintTo(const DesktopCase& cCase, std::ostream* pcOut) { *pcOut << cCase.pzName; }
};

class DesktopTest : public testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopTest, ShowsTheWindowsOfTheActiveDesktop) {
  const DesktopCase& cCase = GetParam();
  SetTestDesktop(cCase.nDesktop);
  WindowView cView;
  RegisterMasks(cView, cCase.cMasks);
  EXPECT_EQ(DescribeRow(cView), cCase.pzRow);
}

// Widened before the shift to get the positive 2147483648; a negative 32-bit value would set the
// upper half of the mask too.
constexpr int64_t BIT_31 = int64_t(1) << 31;

// A window shows when its mask has the bit numbered by the desktop's low five bits: 32 & 31 is 0,
// so mask 1 matches, and -1 & 31 is 31, so only BIT_31 does. Mask 3 has bits 0 and 1 and shows on
// both desktops. The case names become test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopTest,
    testing::Values(DesktopCase{"SecondOfThreeElsewhere", 0, {1, 2, 3}, "_ a:a _ c:c"},
                    DesktopCase{"Desktop0IsMask1", 0, {1, 0xFFFFFFFE}, "_ a:a"},
                    DesktopCase{"Desktop1IsMask2", 1, {1, 2, 3}, "_ b:b _ c:c"},
                    DesktopCase{"Desktop31IsBit31", 31, {BIT_31, 1, 0x7FFFFFFF}, "_ a:a"},
                    DesktopCase{"Desktop32IsMask1Again", 32, {1, BIT_31, 2}, "_ a:a"},
                    DesktopCase{"NegativeDesktopUsesItsLowFiveBits", -1, {1, BIT_31}, "_ b:b"},
                    DesktopCase{"NoWindowOnTheDesktop", 2, {1, 2}, ""},
                    DesktopCase{"MaskZeroIsNeverShown", 0, {0}, ""}),
    [](const auto& cInfo) { return std::string(cInfo.param.pzName); });

TEST(RowTest, EmptyListShowsAnEmptyRootWithBorders) {
  SetTestDesktop(0);
  WindowView cView;
  // Kept to show that updating an empty list leaves the same root node in place.
  const os::LayoutNode* pcFirst = RowView(cView)->GetRoot();
  ASSERT_NE(pcFirst, nullptr);
  cView.UpdateWindowView();
  const os::LayoutNode* pcRoot = RowView(cView)->GetRoot();
  EXPECT_EQ(pcRoot, pcFirst);
  EXPECT_TRUE(pcRoot->GetChildList().empty());
  EXPECT_EQ(pcRoot->GetName(), "pcRootNode");
  EXPECT_EQ(pcRoot->GetBorders(), os::Rect(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_TRUE(RowView(cView)->GetChildren().empty());
}

TEST(RowTest, SpacersAreAtMostTenPixelsAndEverythingWeighsOne) {
  SetTestDesktop(0);
  WindowView cView;
  cView.SetFrame(os::Rect(0.0f, 0.0f, 499.0f, 29.0f));
  RegisterMasks(cView, {1, 1});
  const os::LayoutNode* pcRoot = RowView(cView)->GetRoot();
  // Two windows give spacer, button, spacer, button.
  ASSERT_EQ(pcRoot->GetChildList().size(), 4u);
  // Starts left of the border so that the first node, at 1, passes the same strict comparison as
  // the later ones.
  float vLastRight = -1.0f;
  for (const auto& pcNode : pcRoot->GetChildList()) {
    EXPECT_EQ(pcNode->GetWeight(), 1.0f);
    if (pcNode->GetView() == nullptr) {
      EXPECT_EQ(pcNode->GetName(), "space");
      // A spacer may shrink to nothing when space is short, and asks for ten pixels at most.
      EXPECT_EQ(pcNode->GetPreferredSize(false).x, 0.0f);
      EXPECT_EQ(pcNode->GetPreferredSize(true).x, 10.0f);
    }
    // Left to right in the order added, inside the border of one pixel.
    EXPECT_GT(pcNode->GetFrame().left, vLastRight);
    vLastRight = pcNode->GetFrame().right;
  }
  EXPECT_EQ(pcRoot->GetChildList().front()->GetFrame().left, 1.0f);
  // The inner layout view covers the window list view after the dock's layout sizes it.
  EXPECT_EQ(RowView(cView)->GetFrame(), os::Rect(0.0f, 0.0f, 499.0f, 29.0f));
}

TEST(RowTest, DesktopSwitchKeepsTheButtonsOfWindowsOnBothAndDeletesTheOthers) {
  SetTestDesktop(0);
  WindowView cView;
  RegisterMasks(cView, {1, 3, 1, 2});
  // Desktop 0 shows a, b and c (masks 1, 3, 1), so b is at index 1 here; on desktop 1 the row is b
  // and d, which puts b at index 0.
  const std::vector<int> cBefore = TokensOf(RowButtons(cView));
  ASSERT_EQ(cBefore.size(), 3u);
  SetTestDesktop(1);
  cView.UpdateWindowView();
  EXPECT_EQ(DescribeRow(cView), "_ b:b _ d:d");
  const std::vector<int> cAfter = TokensOf(RowButtons(cView));
  ASSERT_EQ(cAfter.size(), 2u);
  EXPECT_EQ(cAfter[0], cBefore[1]) << "b, on both desktops, keeps its button";
  // The buttons of a and c are gone, not merely hidden.
  EXPECT_EQ(os::Handler::FromToken(cBefore[0]), nullptr);
  EXPECT_EQ(os::Handler::FromToken(cBefore[2]), nullptr);
}

TEST(RowTest, DesktopSwitchEmptiesTheRowAndSwitchingBackRestoresIt) {
  SetTestDesktop(0);
  WindowView cView;
  // No mask has bit 1, so desktop 1 leaves no button at all, and the later rows must come from the
  // windows the view still remembers.
  RegisterMasks(cView, {1, 1, 4});
  EXPECT_EQ(DescribeRow(cView), "_ a:a _ b:b");
  SetTestDesktop(1);
  cView.UpdateWindowView();
  EXPECT_EQ(DescribeRow(cView), "");
  SetTestDesktop(2);
  cView.UpdateWindowView();
  EXPECT_EQ(DescribeRow(cView), "_ c:c");
  SetTestDesktop(0);
  cView.UpdateWindowView();
  EXPECT_EQ(DescribeRow(cView), "_ a:a _ b:b");
}

// Buttons that leave the row are deleted: no buttons, handlers or memory pile up over many
// switches (the sanitizer build checks the memory).
TEST(RowTest, ThousandsOfDesktopSwitchesKeepOnlyTheButtonsShown) {
  SetTestDesktop(0);
  WindowView cView;
  RegisterMasks(cView, {1, 3, 2, 1});
  std::vector<int> cEarlier;
  for (int i = 0; i < 3000; ++i) {
    SetTestDesktop(i % 2);
    // Read before the update, so these are the buttons of the previous pass's row, collected
    // before the switch can delete them.
    const std::vector<int> cTokens = TokensOf(RowButtons(cView));
    cEarlier.insert(cEarlier.end(), cTokens.begin(), cTokens.end());
    cView.UpdateWindowView();
  }
  // The last pass has i = 2999, which is odd, so desktop 1 is active and masks 3 and 2 match.
  EXPECT_EQ(DescribeRow(cView), "_ b:b _ c:c");
  const std::vector<int> cShown = TokensOf(RowButtons(cView));
  for (int nToken : cEarlier) {
    const bool bShown = std::find(cShown.begin(), cShown.end(), nToken) != cShown.end();
    // Checks both directions: a token still in the row must resolve, and one that left it must
    // not.
    ASSERT_EQ(os::Handler::FromToken(nToken) != nullptr, bShown) << nToken;
  }
}

TEST(RowTest, PreferredSizeIsUnlimited) {
  WindowView cView;
  // A view without any window must already give this size, whichever way the flag is set.
  for (bool bLargest : {false, true}) {
    EXPECT_EQ(cView.GetPreferredSize(bLargest), os::Point(16000000.0f, 16000000.0f));
  }
}

}  // namespace
