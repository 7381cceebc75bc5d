// The row that follows the list in place is always the row that rebuilding it from the list
// gives: after random (seeded, reproducible) bursts of registrations, updates, unregistrations and
// desktop switches, a running strip shows the same buttons, in the same order, with the same looks
// and the same pixels as a row built from scratch out of the list as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backends/headless/driver.h"
#include "background/dock_view.h"
#include "buttons/window_button.h"
#include "gui/layout_linear.h"
#include "gui/layout_spacer.h"
#include "gui/layout_view.h"
#include "gui/window.h"
#include "tests/windowlist/notification.h"
#include "tests/windowlist/row_probe.h"
#include "tests/windowlist/shown_strip_test.h"
#include "windowlist/icon_import.h"

namespace {

// What the test knows of one listed window, kept by the rules of the window list.
struct Listed {
  std::string cID;
  std::string cTitle;
  int nIcon = -1;  // a handle of the driver's, or none
  uint32_t nMask = 0;
  bool bMinimized = false;
  bool bActive = false;
  bool bUrgent = false;
};

// One notification, with the fields it carries; what is absent is left out of the message.
struct Change {
  enum Kind { kRegister, kUpdate, kUnregister } eKind = kUpdate;
  std::string cID;
  std::string cTitle;
  bool bHasTitle = true;
  int nIcon = -1;       // -1: no "icon_handle"
  int64_t nMask = -1;   // -1: no "desktop_mask"
  int nMinimized = -1;  // -1: no "minimized", else its value
  bool bActive = false;
  bool bUrgent = false;

  Note Message() const {
    Note cNote;
    if (eKind == kUnregister) return cNote.Unregistered().Id(cID.c_str());
    if (eKind == kRegister) cNote.Registered().Target(700);
    cNote.Id(cID.c_str());
    if (bHasTitle) cNote.Title(cTitle.c_str());
    if (nIcon >= 0) cNote.Icon(nIcon);
    if (nMask >= 0) cNote.Mask(nMask);
    if (nMinimized >= 0) cNote.Minimized(nMinimized == 1);
    if (bActive) cNote.Active();
    if (bUrgent) cNote.Urgent();
    return cNote;
  }
};

// The list as the window list keeps it: registrations append, updates and unregistrations take
// the first window with the id, and a window that gets the focus takes it from the others.
void Apply(std::vector<Listed>& cList, const Change& c) {
  auto iFirst = std::find_if(cList.begin(), cList.end(),
                             [&](const Listed& cWindow) { return cWindow.cID == c.cID; });
  if (c.eKind == Change::kUnregister) {
    if (iFirst != cList.end()) cList.erase(iFirst);
    return;
  }
  Listed* pcWindow = nullptr;
  if (c.eKind == Change::kRegister) {
    cList.emplace_back();
    pcWindow = &cList.back();
    pcWindow->cID = c.cID;
  } else if (iFirst != cList.end()) {
    pcWindow = &*iFirst;
  } else {
    return;
  }
  if (c.nIcon >= 0) pcWindow->nIcon = c.nIcon;
  pcWindow->cTitle = c.bHasTitle ? c.cTitle : "";
  if (c.nMask >= 0) pcWindow->nMask = uint32_t(c.nMask);
  if (c.nMinimized >= 0) pcWindow->bMinimized = c.nMinimized == 1;
  pcWindow->bUrgent = c.bUrgent;
  if (c.bActive) {
    for (Listed& cOther : cList) cOther.bActive = false;
  }
  pcWindow->bActive = c.bActive;
}

// A strip beside the tested one, on the same background, with the row built the way a rebuild
// builds it: a fresh root node
// holding, for every window of the list on the desktop, in list order, a spacer and a duplicate of
// a master made from the window's state.
class RebuiltStrip : public os::Window {
 public:
  RebuiltStrip(const std::vector<Listed>& cList, int nDesktop)
      : os::Window(os::Rect(0, 737, 1023, 767), "rebuilt", "Rebuilt", os::WND_DOCK,
                   os::ALL_DESKTOPS) {
    auto* pcBackground = new DockView(GetBounds(), "background", nullptr, os::CF_FOLLOW_ALL, 0);
    AddChild(pcBackground);
    auto* pcHolder = new os::View(os::Rect(0, 0, 1023, 30), "window_view",
                                  os::CF_FOLLOW_LEFT | os::CF_FOLLOW_TOP, os::VF_TRANSPARENT);
    pcBackground->AddChild(pcHolder);
    auto* pcRowView = new os::LayoutView(pcHolder->GetBounds(), "pcRootView", nullptr,
                                         os::CF_FOLLOW_ALL, os::VF_TRANSPARENT);
    pcHolder->AddChild(pcRowView);
    auto* pcRoot = new os::HLayoutNode("pcRootNode", 1.0f, nullptr, nullptr);
    pcRoot->SetBorders(os::Rect(1.0f, 1.0f, 1.0f, 1.0f));
    pcRowView->SetRoot(pcRoot);
    const uint32_t nMask = uint32_t(1) << (nDesktop & 31);
    for (const Listed& cWindow : cList) {
      if ((cWindow.nMask & nMask) == 0) continue;
      WindowButton cMaster(os::Rect(), "", cWindow.cTitle.c_str(), nullptr,
                           WINDOW_BUTTON_RESIZE_MASK, WINDOW_BUTTON_FLAGS);
      if (cWindow.nIcon >= 0) cMaster.SetImage(ImportIcon(cWindow.nIcon));
      cMaster.SetTitle(cWindow.cTitle.c_str());
      cMaster.SetID(cWindow.cID.c_str());
      cMaster.SetDesktopMask(cWindow.nMask);
      cMaster.SetMinimized(cWindow.bMinimized);
      cMaster.SetActive(cWindow.bActive);
      cMaster.SetUrgent(cWindow.bUrgent);
      auto* pcSpacer = new os::HLayoutSpacer("space", 0.0f, 100000.0f, nullptr, 1.0f);
      pcSpacer->LimitMaxSize(os::Point(10.0f, 1.0f));
      pcRoot->AddChild(pcSpacer);
      pcRoot->AddChild(cMaster.Duplicate().release(), 1.0f);
    }
    pcRowView->InvalidateLayout();
  }
  ~RebuiltStrip() override { Terminate(); }
};

// The row as DescribeRow reads it, for the windows of the list on the desktop.
std::string Describe(const std::vector<Listed>& cList, int nDesktop) {
  std::string cText;
  for (const Listed& cWindow : cList) {
    if ((cWindow.nMask & (uint32_t(1) << (nDesktop & 31))) == 0) continue;
    if (!cText.empty()) cText += ' ';
    cText += "_ " + cWindow.cID + ":" + cWindow.cTitle;
    if (cWindow.bMinimized) cText += '*';
    if (cWindow.bActive) cText += '+';
    if (cWindow.bUrgent) cText += '!';
  }
  return cText;
}

class RowEquivalenceTest : public ShownStripTest, public testing::WithParamInterface<unsigned> {
 protected:
  // A random notification about one of a few ids, so that ids repeat and often name nobody.
  Change RandomChange(const std::vector<int>& cIcons) {
    static const char* const kIDs[] = {"a", "b", "c", "d", "e"};
    static const char* const kTitles[] = {"", "x", "Terminal",
                                          "a title far too long to fit "
                                          "into any button of this row, however wide"};
    static const int64_t kMasks[] = {-1, 0, 1, 2, 3, 5, int64_t(1) << 33 | 1};
    auto Pick = [this](size_t n) { return size_t(m_cRandom() % n); };
    Change c;
    const size_t nKind = Pick(10);
    c.eKind = nKind < 3 ? Change::kRegister : nKind < 8 ? Change::kUpdate : Change::kUnregister;
    c.cID = kIDs[Pick(std::size(kIDs))];
    c.cTitle = kTitles[Pick(std::size(kTitles))];
    c.bHasTitle = Pick(8) != 0;
    c.nIcon = Pick(3) == 0 ? cIcons[Pick(cIcons.size())] : -1;
    c.nMask = kMasks[Pick(std::size(kMasks))];
    c.nMinimized = int(Pick(3)) - 1;
    c.bActive = Pick(4) == 0;
    c.bUrgent = Pick(6) == 0;
    return c;
  }

  std::mt19937 m_cRandom;
};

TEST_P(RowEquivalenceTest, InPlaceRowIsTheRebuiltRow) {
  m_cRandom.seed(GetParam());
  const std::vector<int> cIcons = {cDriver.MakeIcon(24, 24, os::Color32_s(200, 40, 40)),
                                   cDriver.MakeIcon(16, 16, os::Color32_s(40, 160, 60, 128)),
                                   cDriver.MakeIcon(32, 32, os::Color32_s(30, 60, 220))};
  const os::NativeWindowId nStrip = cDriver.FindWindow("strip");
  std::vector<Listed> cList;
  int nDesktop = 0;
  for (int nBurst = 0; nBurst < 25; ++nBurst) {
    // A burst of changes that the strip takes in one go, or a desktop switch.
    std::string cBurst;
    // The lines about unlisted ids are not what this test is about.
    testing::internal::CaptureStdout();
    if (m_cRandom() % 6 == 0) {
      nDesktop = int(m_cRandom() % 3);
      cDriver.SwitchDesktop(nDesktop);
      cBurst = "switch to " + std::to_string(nDesktop);
    } else {
      // Mostly a few, which the row follows one by one; now and then more than it takes alone.
      const int nChanges =
          m_cRandom() % 8 == 0 ? 17 + int(m_cRandom() % 16) : 1 + int(m_cRandom() % 5);
      for (int i = 0; i < nChanges; ++i) {
        const Change c = RandomChange(cIcons);
        Apply(cList, c);
        cDriver.PublishRaw(c.Message());
        cBurst += std::to_string(int(c.eKind)) + c.cID + " ";
      }
    }
    cDriver.Sync();
    testing::internal::GetCapturedStdout();
    SCOPED_TRACE("burst " + std::to_string(nBurst) + ": " + cBurst);
    ASSERT_EQ(DescribeRow(*pcStrip->pcView), Describe(cList, nDesktop));

    RebuiltStrip cRebuilt(cList, nDesktop);
    cRebuilt.Show(true);
    cDriver.Sync();
    const os::headless::Pixmap cShown = cDriver.Pixels(nStrip);
    const os::headless::Pixmap cExpected = cDriver.Pixels(cDriver.FindWindow("rebuilt"));
    ASSERT_EQ(cShown.width, cExpected.width);
    ASSERT_EQ(cShown.height, cExpected.height);
    for (size_t i = 0; i < cShown.pixels.size(); ++i) {
      ASSERT_EQ(cShown.pixels[i], cExpected.pixels[i])
          << "pixel " << i % size_t(cShown.width) << ", " << i / size_t(cShown.width);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RowEquivalenceTest, testing::Range(1u, 21u));

}  // namespace
