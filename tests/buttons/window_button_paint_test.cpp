// WindowButton's painting, read back from the headless screen against a hand-drawn reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/driver.h"
#include "buttons/window_button.h"
#include "core/message.h"
#include "gui/default_colors.h"
#include "gui/view.h"
#include "gui/window.h"
#include "images/bitmap_image.h"
#include "render/painter.h"

namespace {

using os::Color32_s;
using os::Point;
using os::Rect;

constexpr Rect kBounds(0, 0, 120, 28);
constexpr uint32_t kIconColour = 0xFFE6281E;  // opaque red, unlike any colour of the frame
constexpr Color32_s kGrey(100, 100, 100);
constexpr Color32_s kBlack(0, 0, 0);
constexpr Color32_s kWhite(255, 255, 255);
constexpr int kRunCode = 4711;  // asks a HostWindow to run its task on its loop

const char* const kLongTitle = "A window whose title is far too long for its button";

std::unique_ptr<os::BitmapImage> MakeIcon(int nSize, bool bFiltered = false) {
  std::vector<uint32_t> cPixels(size_t(nSize) * nSize, kIconColour);
  auto pcImage = std::make_unique<os::BitmapImage>(os::IMAGE_DEFAULT);
  pcImage->SetBitmapData(reinterpret_cast<const uint8_t*>(cPixels.data()), os::IPoint(nSize, nSize),
                         os::CS_RGB32, os::IMAGE_DEFAULT);
  if (bFiltered) {
    const os::Message cFilter(os::IMAGE_FILTER_INACTIVE);
    pcImage->ApplyFilter(&cFilter);
  }
  return pcImage;
}

// A window of the test's own, as large as the button, holding one view; it runs `task` on its
// loop when sent kRunCode.
class HostWindow : public os::Window {
 public:
  HostWindow(const char* pzName, os::View* pcView) : os::Window(kBounds, pzName, pzName) {
    AddChild(pcView);
  }
  ~HostWindow() override { Terminate(); }
  void HandleMessage(os::Message* pcMessage) override {
    if (pcMessage->GetCode() == kRunCode && task) {
      task();
    } else {
      os::Window::HandleMessage(pcMessage);
    }
  }
  std::function<void()> task;
};

// The state a window button is painted in.
struct State {
  int nIconSize = 0;  // 0: no icon
  bool bPressed = false;
  bool bEnabled = true;
  bool bFocus = false;
  bool bDefault = false;
  bool bMinimized = false;
  const char* pzTitle = kLongTitle;
  bool bActive = false;
  bool bUrgent = false;
};

// What the button should show, drawn by hand with the toolkit's primitives.
struct Look {
  enum Outline { NO_OUTLINE, FOCUS_OUTLINE, BLACK_OUTLINE } eOutline = NO_OUTLINE;
  Rect cFrame = kBounds;
  uint32_t nStyle = 16;
  int nIconSize = 0;  // 0: no icon drawn
  bool bFilteredIcon = false;
  Point cIconAt{};
  Rect cTitle{};
  uint32_t nFlags = 0x200;
  Color32_s cTitleColour = kBlack;
  bool bEmbossed = false;  // a second title in grey, one pixel up and left
  int nModeAfter = 1;      // the drawing mode the button is left with
  Color32_s cFace = os::get_default_color(os::COLOR_NORMAL);  // inside the frame
  const char* pzFont = nullptr;  // the title's font; null: the views' default
};

// The looks of the two window states, as the dock chose them: the active window's button has
// the palette's lit face and a bold title, an urgent one an amber face.
const Color32_s kActiveFace = os::get_default_color(os::COLOR_LIGHT);
constexpr Color32_s kAmber(250, 196, 80);
constexpr const char* kBold = "Sans Bold 9";

class ReferenceView : public os::View {
 public:
  ReferenceView(const Look& cLook, const char* pzTitle)
      : os::View(kBounds, "reference"), m_cLook(cLook), m_cTitle(pzTitle) {}
  void Paint(const Rect&) override {
    if (m_cLook.eOutline != Look::NO_OUTLINE) {
      // The frame inside covers all but the outer ring.
      FillRect(GetBounds(), m_cLook.eOutline == Look::FOCUS_OUTLINE
                                ? os::get_default_color(os::COLOR_FOCUS)
                                : kBlack);
    }
    SetEraseColor(m_cLook.cFace);
    DrawFrame(m_cLook.cFrame, m_cLook.nStyle);
    if (m_cLook.nIconSize > 0) {
      SetDrawingMode(os::DM_BLEND);
      MakeIcon(m_cLook.nIconSize, m_cLook.bFilteredIcon)->Draw(m_cLook.cIconAt, this);
      SetDrawingMode(os::DM_COPY);
    }
    if (m_cLook.pzFont != nullptr) SetFont(m_cLook.pzFont);
    SetFgColor(m_cLook.cTitleColour);
    DrawText(m_cLook.cTitle, m_cTitle, m_cLook.nFlags);
    if (m_cLook.bEmbossed) {
      SetFgColor(kGrey);
      DrawText(m_cLook.cTitle - Point(1, 1), m_cTitle, m_cLook.nFlags);
    }
  }

 private:
  Look m_cLook;
  os::String m_cTitle;
};

// A button in `cState`'s model state; the window it is added to owns it.
WindowButton* MakeButton(const State& cState) {
  auto* pcButton = new WindowButton(kBounds, "button", "", new os::Message(0),
                                    WINDOW_BUTTON_RESIZE_MASK, WINDOW_BUTTON_FLAGS);
  pcButton->SetTitle(cState.pzTitle);
  if (cState.nIconSize > 0) pcButton->SetImage(MakeIcon(cState.nIconSize));
  pcButton->SetMinimized(cState.bMinimized);
  pcButton->SetActive(cState.bActive);
  pcButton->SetUrgent(cState.bUrgent);
  pcButton->SetValue(cState.bPressed);
  pcButton->SetEnable(cState.bEnabled);
  return pcButton;
}

// Focus and default button, which only a window can give.
void PlaceInWindow(HostWindow& cWindow, WindowButton* pcButton, const State& cState) {
  if (cState.bFocus) {
    cWindow.SetFocusChild(pcButton);
    cWindow.MakeFocus(true);
  }
  if (cState.bDefault) cWindow.SetDefaultButton(pcButton);
}

void ExpectSamePixels(const os::headless::Pixmap& cActual, const os::headless::Pixmap& cExpected) {
  ASSERT_EQ(cActual.width, cExpected.width);
  ASSERT_EQ(cActual.height, cExpected.height);
  int nWrong = 0;
  std::string cFirst;
  for (int y = 0; y < cActual.height; ++y) {
    for (int x = 0; x < cActual.width; ++x) {
      if (cActual.At(x, y) == cExpected.At(x, y)) continue;
      if (nWrong++ != 0) continue;
      // Appended piece by piece: GCC 12 at -O3 takes "(" + string for an overlapping copy
      // (-Wrestrict, a false alarm).
      cFirst += '(';
      cFirst += std::to_string(x);
      cFirst += ", ";
      cFirst += std::to_string(y);
      cFirst += ')';
    }
  }
  EXPECT_EQ(nWrong, 0) << "differing pixels, the first at " << cFirst;
}

// The columns that hold title ink: pixels inside the frame's edges that are neither the face
// colour nor part of the icon. {INT_MAX, INT_MIN} when there is none.
std::pair<int, int> InkColumns(const os::headless::Pixmap& cPixels, const Look& cLook) {
  const Color32_s cFace = cLook.cFace;
  const Rect cIcon(cLook.cIconAt.x, cLook.cIconAt.y, cLook.cIconAt.x + cLook.nIconSize - 1,
                   cLook.cIconAt.y + cLook.nIconSize - 1);
  std::pair<int, int> cColumns{INT_MAX, INT_MIN};
  for (int y = int(cLook.cFrame.top) + 2; y <= int(cLook.cFrame.bottom) - 2; ++y) {
    for (int x = int(cLook.cFrame.left) + 2; x <= int(cLook.cFrame.right) - 2; ++x) {
      if (cLook.nIconSize > 0 && cIcon.DoIntersect(Point(x, y))) continue;
      if (cPixels.At(x, y) == cFace) continue;
      cColumns.first = std::min(cColumns.first, x);
      cColumns.second = std::max(cColumns.second, x);
    }
  }
  return cColumns;
}

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override { driver.Install(); }
  os::headless::Driver driver;
};

struct PaintCase {
  const char* pzName;
  State cState;
  Look cLook;
};

void PrintTo(const PaintCase& cCase, std::ostream* pcStream) {
  *pcStream << cCase.pzName;
}

class PaintCaseTest : public PaintTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PaintCaseTest, ShowsTheLookOfItsState) {
  const State& cState = GetParam().cState;
  const Look& cLook = GetParam().cLook;
  WindowButton* pcButton = MakeButton(cState);
  HostWindow cButtonWindow("buttons", pcButton);
  PlaceInWindow(cButtonWindow, pcButton, cState);
  HostWindow cReferenceWindow("reference", new ReferenceView(cLook, cState.pzTitle));
  cButtonWindow.Show();
  cReferenceWindow.Show();
  driver.Sync();

  const os::headless::Pixmap cShown = driver.Pixels(driver.FindWindow("buttons"));
  const os::headless::Pixmap cExpected = driver.Pixels(driver.FindWindow("reference"));
  ExpectSamePixels(cShown, cExpected);
  EXPECT_EQ(pcButton->GetDrawingMode(), cLook.nModeAfter);
  EXPECT_EQ(pcButton->GetFont(), "Sans 9") << "the bold title's font outlived the paint";

  // Landmarks read straight off the screen, so that a wrong reference cannot pass unseen.
  if (cLook.nIconSize > 0 && !cLook.bFilteredIcon) {
    const int x = int(cLook.cIconAt.x), y = int(cLook.cIconAt.y), nLast = cLook.nIconSize - 1;
    EXPECT_EQ(cShown.At(x, y), Color32_s::Unpack(kIconColour));
    EXPECT_EQ(cShown.At(x + nLast, y + nLast), Color32_s::Unpack(kIconColour));
    EXPECT_NE(cShown.At(x - 1, y - 1), Color32_s::Unpack(kIconColour));
    EXPECT_NE(cShown.At(x + nLast + 1, y + nLast + 1), Color32_s::Unpack(kIconColour));
  }
  const auto [nFirstInk, nLastInk] = InkColumns(cShown, cLook);
  ASSERT_LE(nFirstInk, nLastInk) << "the title left no ink";
  EXPECT_GE(nFirstInk, int(cLook.cTitle.left) - (cLook.bEmbossed ? 1 : 0));
  EXPECT_LE(nLastInk, int(cLook.cTitle.right));
  // The face inside the frame, beside the icon and away from the title.
  EXPECT_EQ(cShown.At(int(cLook.cFrame.left) + 2, int(cLook.cFrame.bottom) - 2), cLook.cFace);
  if (cLook.eOutline != Look::NO_OUTLINE) {
    EXPECT_EQ(cShown.At(0, 0), cLook.eOutline == Look::FOCUS_OUTLINE
                                   ? os::get_default_color(os::COLOR_FOCUS)
                                   : kBlack);
    EXPECT_EQ(cShown.At(120, 28), cShown.At(0, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, PaintCaseTest,
    ::testing::Values(
        // A short title shows the left alignment, the long ones the right edge.
        PaintCase{"NotPressed",
                  {.nIconSize = 24, .pzTitle = "Notes"},
                  {.nIconSize = 24, .cIconAt = {3, 2}, .cTitle = {33, 0, 118, 28}}},
        PaintCase{"Pressed",
                  {.nIconSize = 24, .bPressed = true},
                  {.nStyle = 8, .nIconSize = 24, .cIconAt = {4, 3}, .cTitle = {34, 1, 119, 29}}},
        PaintCase{"Focused",
                  {.nIconSize = 24, .bFocus = true},
                  {.eOutline = Look::FOCUS_OUTLINE,
                   .cFrame = {1, 1, 119, 27},
                   .nIconSize = 24,
                   .cIconAt = {4, 2},
                   .cTitle = {34, 1, 117, 27}}},
        PaintCase{"FocusedAndPressed",
                  {.nIconSize = 24, .bPressed = true, .bFocus = true},
                  {.eOutline = Look::FOCUS_OUTLINE,
                   .cFrame = {1, 1, 119, 27},
                   .nStyle = 8,
                   .nIconSize = 24,
                   .cIconAt = {5, 3},
                   .cTitle = {35, 2, 118, 28}}},
        // Without the focus the default button's outline is black; with it, the focus colour.
        PaintCase{"DefaultButton",
                  {.nIconSize = 24, .bDefault = true},
                  {.eOutline = Look::BLACK_OUTLINE,
                   .cFrame = {1, 1, 119, 27},
                   .nIconSize = 24,
                   .cIconAt = {4, 2},
                   .cTitle = {34, 1, 117, 27}}},
        PaintCase{"FocusedDefaultButton",
                  {.nIconSize = 24, .bFocus = true, .bDefault = true},
                  {.eOutline = Look::FOCUS_OUTLINE,
                   .cFrame = {1, 1, 119, 27},
                   .nIconSize = 24,
                   .cIconAt = {4, 2},
                   .cTitle = {34, 1, 117, 27}}},
        // A short title shows the centring and the right edge pulled in by 2.
        PaintCase{"WithoutIcon",
                  {.pzTitle = "Notes"},
                  {.cTitle = {0, 0, 118, 28}, .nFlags = 0x201, .nModeAfter = 0}},
        PaintCase{"Minimized",
                  {.nIconSize = 24, .bMinimized = true},
                  {.nIconSize = 24,
                   .bFilteredIcon = true,
                   .cIconAt = {3, 2},
                   .cTitle = {33, 0, 118, 28},
                   .cTitleColour = kGrey}},
        // The icon is centred by its own height, and the title starts after its width.
        PaintCase{"SmallIcon",
                  {.nIconSize = 16},
                  {.nIconSize = 16, .cIconAt = {3, 6}, .cTitle = {25, 0, 118, 28}}},
        // A 16 x 16 icon has an empty minimized image: nothing is drawn, yet the title still
        // starts after the icon's width.
        PaintCase{"MinimizedSmallIcon",
                  {.nIconSize = 16, .bMinimized = true},
                  {.cTitle = {25, 0, 118, 28}, .cTitleColour = kGrey}},
        PaintCase{"PressedButDisabled",
                  {.nIconSize = 24, .bPressed = true, .bEnabled = false},
                  {.nIconSize = 24,
                   .cIconAt = {4, 3},
                   .cTitle = {34, 1, 119, 29},
                   .cTitleColour = kWhite,
                   .bEmbossed = true,
                   .nModeAfter = 0}},
        PaintCase{"DisabledWithFocus",
                  {.nIconSize = 24, .bEnabled = false, .bFocus = true, .bDefault = true},
                  {.nIconSize = 24,
                   .cIconAt = {3, 2},
                   .cTitle = {33, 0, 118, 28},
                   .cTitleColour = kWhite,
                   .bEmbossed = true,
                   .nModeAfter = 0}},
        PaintCase{"DisabledAndMinimized",
                  {.nIconSize = 24, .bEnabled = false, .bMinimized = true},
                  {.nIconSize = 24,
                   .bFilteredIcon = true,
                   .cIconAt = {3, 2},
                   .cTitle = {33, 0, 118, 28},
                   .cTitleColour = kGrey,
                   .bEmbossed = true,
                   .nModeAfter = 0}},
        PaintCase{"DisabledWithoutIcon",
                  {.bEnabled = false, .pzTitle = "Notes"},
                  {.cTitle = {0, 0, 118, 28},
                   .nFlags = 0x201,
                   .cTitleColour = kWhite,
                   .bEmbossed = true,
                   .nModeAfter = 0}},
        // The active window's button is held down: recessed like a press, yet its content stays
        // where it is when raised; lit face, bold title.
        PaintCase{"Active",
                  {.nIconSize = 24, .pzTitle = "Notes", .bActive = true},
                  {.nStyle = 8,
                   .nIconSize = 24,
                   .cIconAt = {3, 2},
                   .cTitle = {33, 0, 118, 28},
                   .cFace = kActiveFace,
                   .pzFont = kBold}},
        // A press on it shifts the content as on any other button.
        PaintCase{"ActiveAndPressed",
                  {.nIconSize = 24, .bPressed = true, .bActive = true},
                  {.nStyle = 8,
                   .nIconSize = 24,
                   .cIconAt = {4, 3},
                   .cTitle = {34, 1, 119, 29},
                   .cFace = kActiveFace,
                   .pzFont = kBold}},
        PaintCase{"ActiveWithFocus",
                  {.nIconSize = 24, .bFocus = true, .bActive = true},
                  {.eOutline = Look::FOCUS_OUTLINE,
                   .cFrame = {1, 1, 119, 27},
                   .nStyle = 8,
                   .nIconSize = 24,
                   .cIconAt = {4, 2},
                   .cTitle = {34, 1, 117, 27},
                   .cFace = kActiveFace,
                   .pzFont = kBold}},
        PaintCase{"ActiveWithoutIcon",
                  {.pzTitle = "Notes", .bActive = true},
                  {.nStyle = 8,
                   .cTitle = {0, 0, 118, 28},
                   .nFlags = 0x201,
                   .nModeAfter = 0,
                   .cFace = kActiveFace,
                   .pzFont = kBold}},
        PaintCase{
            "Urgent",
            {.nIconSize = 24, .pzTitle = "Notes", .bUrgent = true},
            {.nIconSize = 24, .cIconAt = {3, 2}, .cTitle = {33, 0, 118, 28}, .cFace = kAmber}},
        PaintCase{"UrgentAndMinimized",
                  {.nIconSize = 24, .bMinimized = true, .bUrgent = true},
                  {.nIconSize = 24,
                   .bFilteredIcon = true,
                   .cIconAt = {3, 2},
                   .cTitle = {33, 0, 118, 28},
                   .cTitleColour = kGrey,
                   .cFace = kAmber}},
        // Both at once (a window that asks again while it has the focus): held down, amber.
        PaintCase{"ActiveAndUrgent",
                  {.nIconSize = 24, .bActive = true, .bUrgent = true},
                  {.nStyle = 8,
                   .nIconSize = 24,
                   .cIconAt = {3, 2},
                   .cTitle = {33, 0, 118, 28},
                   .cFace = kAmber,
                   .pzFont = kBold}}),
    [](const ::testing::TestParamInfo<PaintCase>& cInfo) { return cInfo.param.pzName; });

// A paint asked for one pixel still draws the whole button: called outside the window's own
// painting, nothing clips it, so everything it draws reaches the screen.
TEST_F(PaintTest, AnyUpdateAreaPaintsTheWholeButton) {
  const State cState{.nIconSize = 24};
  WindowButton* pcButton = MakeButton(cState);
  HostWindow cButtonWindow("buttons", pcButton);
  const Look cNormal{.nIconSize = 24, .cIconAt = {3, 2}, .cTitle = {33, 0, 118, 28}};
  Look cMinimized = cNormal;
  cMinimized.bFilteredIcon = true;
  cMinimized.cTitleColour = kGrey;
  HostWindow cNormalWindow("normal", new ReferenceView(cNormal, cState.pzTitle));
  HostWindow cMinimizedWindow("minimized", new ReferenceView(cMinimized, cState.pzTitle));
  for (HostWindow* pcWindow : {&cButtonWindow, &cNormalWindow, &cMinimizedWindow}) {
    pcWindow->Show();
  }
  driver.Sync();
  const os::NativeWindowId nButtons = driver.FindWindow("buttons");

  bool bMinimized = false;
  for (const Rect& cUpdate : {Rect(60, 14, 60, 14), Rect(0, 0, 0, 0), Rect(500, 500, 1, 1)}) {
    SCOPED_TRACE(testing::Message() << "update (" << cUpdate.left << ", " << cUpdate.top << ", "
                                    << cUpdate.right << ", " << cUpdate.bottom << ")");
    bMinimized = !bMinimized;
    driver.ClearPresentedAreas(nButtons);
    cButtonWindow.task = [pcButton, cUpdate, bMinimized] {
      pcButton->SetMinimized(bMinimized);  // repaints nothing by itself
      pcButton->Paint(cUpdate);
    };
    cButtonWindow.PostMessage(kRunCode);
    driver.Sync();
    Rect cPresented;
    for (const Rect& cArea : driver.PresentedAreas(nButtons)) cPresented = cPresented | cArea;
    EXPECT_EQ(cPresented, kBounds);
    ExpectSamePixels(driver.Pixels(nButtons),
                     driver.Pixels(driver.FindWindow(bMinimized ? "minimized" : "normal")));
  }
}

}  // namespace
