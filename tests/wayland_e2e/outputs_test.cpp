// Tarvo end to end on a headless sway with a second output (`swaymsg create_output`): a strip on
// each output, a layer surface whose exclusive zone keeps that output's bottom rows free, each
// listing the windows on its own output, wherever the second output lies; an output disabled
// takes its strip away and one enabled again brings it back, the other strip left as it was.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dock_colours.h"
#include "row_buttons.h"
#include "screenshot.h"
#include "sway_session_test.h"

namespace tarvo::test {
namespace {

const std::string FIRST = "HEADLESS-1";
const std::string SECOND = "HEADLESS-2";

// What an output keeps free of windows: rows at its top and at its bottom.
struct Kept {
  int top = 0, bottom = 0;
  bool operator==(const Kept&) const = default;
  friend void PrintTo(const Kept& k, std::ostream* out) {
    *out << k.top << " rows at the top, " << k.bottom << " at the bottom";
  }
};

class OutputsTest : public SwaySessionTest {
 protected:
  void SetUp() override {
    SwaySessionTest::SetUp();
    ASSERT_TRUE(session);
    sway().Command("output " + FIRST + " pos 0 0");
    sway().Command("create_output");
    sway().Command("output " + SECOND + " mode 800x600 pos 1024 0");
  }

  // The rows the output's visible workspace leaves free at its top and bottom, once tarvo and
  // sway have caught up; {-1, -1} for an output without one.
  Kept KeptFree(const std::string& output) {
    EXPECT_TRUE(session->Sync());
    const std::string out = sway().Query(
        "get_outputs", ".[] | select(.name == \"" + output + "\" and .active) | .rect");
    const std::string ws = sway().Query(
        "get_workspaces", ".[] | select(.output == \"" + output + "\" and .visible) | .rect");
    if (out.empty() || ws.empty()) return {-1, -1};
    const auto field = [](const std::string& rect, const std::string& name) {
      const size_t at = rect.find("\"" + name + "\":");
      return std::stoi(rect.substr(at + name.size() + 3));
    };
    return {field(ws, "y") - field(out, "y"),
            (field(out, "y") + field(out, "height")) - (field(ws, "y") + field(ws, "height"))};
  }
  // The window buttons on the strip of `output`, as a screenshot of that output shows them.
  size_t Buttons(const std::string& output) {
    EXPECT_TRUE(session->Sync());
    const std::string path = sway().WorkDir() + "/" + output + ".png";
    const std::optional<Pixels> shot =
        capture_png({"grim", "-o", output, path}, sway().ClientEnv(), path);
    EXPECT_TRUE(shot) << "no screenshot of " << output;
    if (!shot) return 0;
    return row_buttons(shot->Crop({0, shot->height - DOCK_HEIGHT, shot->width, DOCK_HEIGHT}))
        .size();
  }
  // A window opened on `output`'s workspace.
  std::unique_ptr<ClientWindow> OpenOn(const std::string& output, const std::string& title) {
    sway().Command("focus output " + output);
    return session->OpenClient(title);
  }
};

const Kept kStrip{0, DOCK_HEIGHT};

TEST_F(OutputsTest, EachOutputHasItsStripAndItsWindowsWhereverItLies) {
  EXPECT_EQ(KeptFree(FIRST), kStrip);
  EXPECT_EQ(KeptFree(SECOND), kStrip);
  EXPECT_EQ(Buttons(FIRST), 0u);
  EXPECT_EQ(Buttons(SECOND), 0u);
  const std::unique_ptr<ClientWindow> first = OpenOn(FIRST, "on the first");
  const std::unique_ptr<ClientWindow> second = OpenOn(SECOND, "on the second");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Buttons(FIRST), 1u);
  EXPECT_EQ(Buttons(SECOND), 1u);

  const struct {
    const char* where;
    const char* position;
  } places[] = {
      {"below", "0 768"},   {"above", "0 -600"},
      {"left", "-800 0"},   {"above and left", "-800 -600"},
      {"beside", "1024 0"},
  };
  for (const auto& place : places) {
    sway().Command("output " + SECOND + " pos " + place.position);
    EXPECT_EQ(KeptFree(SECOND), kStrip) << place.where;
    EXPECT_EQ(KeptFree(FIRST), kStrip) << place.where;
    EXPECT_EQ(Buttons(SECOND), 1u) << place.where;
    EXPECT_EQ(Buttons(FIRST), 1u) << place.where;
  }
  EXPECT_TRUE(session->Process().Running()) << session->Output();
}

TEST_F(OutputsTest, AnOutputDisabledTakesItsStripAlongAndBringsItBackEnabled) {
  const std::unique_ptr<ClientWindow> first = OpenOn(FIRST, "on the first");
  const std::unique_ptr<ClientWindow> second = OpenOn(SECOND, "on the second");
  ASSERT_TRUE(first && second);
  ASSERT_EQ(Buttons(SECOND), 1u);

  sway().Command("output " + SECOND + " disable");
  if (sway().Query("get_outputs", ".[] | select(.name == \"" + SECOND + "\") | .active") ==
      "true") {
    // Sway 1.7's headless outputs (wlroots 0.15) refuse to be disabled, and sway says so only
    // in its log.
    GTEST_SKIP() << "this sway cannot disable a headless output";
  }
  EXPECT_EQ(KeptFree(SECOND), (Kept{-1, -1}));
  EXPECT_EQ(KeptFree(FIRST), kStrip);
  // Sway moves the second output's workspace over, hidden: its window is on no output, and a
  // window on none is listed on every strip.
  EXPECT_EQ(Buttons(FIRST), 2u);
  EXPECT_TRUE(session->Process().Running()) << session->Output();

  sway().Command("output " + SECOND + " enable");
  EXPECT_EQ(KeptFree(SECOND), kStrip);
  EXPECT_EQ(KeptFree(FIRST), kStrip);
  EXPECT_EQ(Buttons(FIRST), 1u);
  EXPECT_EQ(Buttons(SECOND), 1u);
  // Both windows are still there, each the program's own.
  EXPECT_TRUE(first->SetTitle("still on the first"));
  EXPECT_TRUE(second->SetTitle("still on the second"));
  EXPECT_TRUE(session->Process().Running()) << session->Output();
}

}  // namespace
}  // namespace tarvo::test
