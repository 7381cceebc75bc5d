// Minimize targets: every window of the row is told where its button is on the screen, again
// whenever the button moves, and loses that rectangle when its button leaves the row or the strip
// goes; of the strips that show a window, the one of its first monitor tells it.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "backends/headless/port_recorder.h"
#include "platform/window_requests.h"
#include "tests/windowlist/row_probe.h"
#include "tests/windowlist/shown_strip_test.h"
#include "tests/windowlist/strip_window.h"
#include "windowlist/window_view.h"

namespace {

// One icon geometry request as the window's port received it.
struct Told {
  std::optional<os::Rect> cRect;  // none: withdrawn
  int64_t nShownBy = 0;
  bool operator==(const Told&) const = default;
};

std::vector<Told> ToldAt(const os::headless::PortRecorder& cPort) {
  std::vector<Told> cTold;
  for (const os::Message& cMessage : cPort.Messages()) {
    if (cMessage.GetCode() != os::WINDOW_REQUEST_ICON_GEOMETRY) continue;
    Told cOne;
    os::Rect cRect;
    if (cMessage.FindRect(os::WINDOW_FIELD_ICON_RECT, &cRect, 0) == os::OK) cOne.cRect = cRect;
    cMessage.FindInt64(os::WINDOW_FIELD_SHOWN_BY, &cOne.nShownBy, 0);
    cTold.push_back(cOne);
  }
  return cTold;
}

class TargetsTest : public ShownStripTest {
 protected:
  // The button of the window `pzId` in the strip's row, on the screen.
  os::Rect ButtonOf(const char* pzId) const {
    for (const WindowButton* pcButton : RowButtons(*pcStrip->pcView)) {
      if (pcButton != nullptr && pcButton->GetID() == pzId)
        return pcButton->ConvertToScreen(pcButton->GetBounds());
    }
    ADD_FAILURE() << "no button for " << pzId;
    return os::Rect();
  }
  Told At(const char* pzId) const { return Told{ButtonOf(pzId), pcStrip->GetPort()}; }
  Told Withdrawn() const { return Told{std::nullopt, pcStrip->GetPort()}; }

  os::headless::PortRecorder cA, cB;
};

TEST_F(TargetsTest, EachWindowIsToldItsButtonAndToldAgainAsItMoves) {
  ASSERT_EQ(cDriver.RegisterWindow(Client("a", "A", cA.Port(), 1)), os::OK);
  cDriver.Sync();
  const Told cAlone = At("a");
  ASSERT_TRUE(cAlone.cRect->IsValid());
  EXPECT_EQ(ToldAt(cA), std::vector<Told>{cAlone});

  // The second window's button takes half of the row: a's shrinks.
  ASSERT_EQ(cDriver.RegisterWindow(Client("b", "B", cB.Port(), 1)), os::OK);
  cDriver.Sync();
  const Told cBeside = At("a");
  EXPECT_NE(cBeside, cAlone);
  EXPECT_EQ(ToldAt(cA), (std::vector<Told>{cAlone, cBeside}));
  EXPECT_EQ(ToldAt(cB), std::vector<Told>{At("b")});
  EXPECT_LT(ToldAt(cA).back().cRect->right, ToldAt(cB).back().cRect->left);

  // A new title moves nothing: nobody is told again.
  ASSERT_EQ(cDriver.UpdateWindow(Client("b", "B, retitled", cB.Port(), 1)), os::OK);
  cDriver.Sync();
  EXPECT_EQ(ToldAt(cA).size(), 2u);
  EXPECT_EQ(ToldAt(cB).size(), 1u);

  // b moves to desktop 1: its rectangle is withdrawn, and a's button takes the row again.
  ASSERT_EQ(cDriver.UpdateWindow(Client("b", "B", cB.Port(), 2)), os::OK);
  cDriver.Sync();
  EXPECT_EQ(ToldAt(cB), (std::vector<Told>{ToldAt(cB).front(), Withdrawn()}));
  EXPECT_EQ(ToldAt(cA).back(), At("a"));
  EXPECT_EQ(ToldAt(cA).back(), cAlone);

  // The strip goes: every window it told loses its rectangle.
  const Told cGone = Withdrawn();
  pcStrip.reset();
  EXPECT_EQ(ToldAt(cA).back(), cGone);
  EXPECT_EQ(ToldAt(cB).size(), 2u);
}

TEST_F(TargetsTest, AWindowThatGoesIsToldNothingMore) {
  ASSERT_EQ(cDriver.RegisterWindow(Client("a", "A", cA.Port(), 1)), os::OK);
  ASSERT_EQ(cDriver.RegisterWindow(Client("b", "B", cB.Port(), 1)), os::OK);
  cDriver.Sync();
  const size_t nToldB = ToldAt(cB).size();
  ASSERT_EQ(cDriver.UnregisterWindow("b"), os::OK);
  cDriver.Sync();
  // b's rectangle is withdrawn (its registry lets it go anyway), a is told its wider button.
  EXPECT_EQ(ToldAt(cB).size(), nToldB + 1);
  EXPECT_EQ(ToldAt(cB).back(), Withdrawn());
  EXPECT_EQ(ToldAt(cA).back(), At("a"));
}

// Which strip tells a window: that of the first monitor the registry names for it, that of every
// monitor when it names none. The strip here belongs to LEFT and lists every window.
struct MonitorCase {
  const char* pzName;
  std::vector<os::String> cMonitors;
  bool bTold;
};

class TargetMonitorTest : public TargetsTest, public testing::WithParamInterface<MonitorCase> {};

TEST_P(TargetMonitorTest, TheStripOfTheWindowsFirstMonitorTellsIt) {
  pcStrip->pcView->SetMonitor("LEFT", true);
  os::RegistryEntry cEntry = Client("a", "A", cA.Port(), 1);
  cEntry.monitors = GetParam().cMonitors;
  ASSERT_EQ(cDriver.RegisterWindow(cEntry), os::OK);
  cDriver.Sync();
  EXPECT_EQ(DescribeRow(*pcStrip->pcView), "_ a:A");
  if (GetParam().bTold) {
    EXPECT_EQ(ToldAt(cA), std::vector<Told>{At("a")});
  } else {
    EXPECT_TRUE(ToldAt(cA).empty());
  }
  // The window moves to the other monitor, or back: the strip tells it, or withdraws its word.
  cEntry.monitors =
      GetParam().bTold ? std::vector<os::String>{"RIGHT"} : std::vector<os::String>{"LEFT"};
  ASSERT_EQ(cDriver.UpdateWindow(cEntry), os::OK);
  cDriver.Sync();
  EXPECT_EQ(ToldAt(cA).back(), GetParam().bTold ? Withdrawn() : At("a"));
}

INSTANTIATE_TEST_SUITE_P(Monitors, TargetMonitorTest,
                         testing::Values(MonitorCase{"on_it", {"LEFT"}, true},
                                         MonitorCase{"first_on_it", {"LEFT", "RIGHT"}, true},
                                         MonitorCase{"on_another", {"RIGHT"}, false},
                                         MonitorCase{"first_on_another", {"RIGHT", "LEFT"}, false},
                                         MonitorCase{"nowhere_named", {}, true}),
                         [](const auto& cInfo) { return std::string(cInfo.param.pzName); });

}  // namespace
