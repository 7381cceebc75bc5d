// A burst of title changes on sway, each following the last within a frame: the row ends showing
// every window's last title, drawn as it was before the burst, and the strip then sleeps, no
// thread of it waking.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "process_figures.h"
#include "row_buttons.h"
#include "sway_session_test.h"

namespace tarvo::test {
namespace {

class TitleBurstTest : public SwaySessionTest {};

// Wake-ups of an idle strip in a second that its compositor may cause after a sync.
constexpr long kStrayWakeUps = 5;

TEST_F(TitleBurstTest, TheRowEndsWithTheLastTitlesAndTheStripThenSleeps) {
  ASSERT_TRUE(session);
  auto first = session->OpenClient("first");
  auto second = session->OpenClient("second");
  ASSERT_TRUE(first && second);
  const std::vector<RowButton> before = row_buttons(session->Strip());
  ASSERT_EQ(before.size(), 2u);
  // Each change waits only for the compositor to announce it, so the strip hears them a round
  // trip apart; a bounded burst.
  constexpr int kChanges = 40;
  for (int i = 0; i < kChanges; ++i) {
    ASSERT_TRUE(first->SetTitle("first " + std::to_string(i)));
    ASSERT_TRUE(second->SetTitle("second " + std::to_string(i)));
  }
  ASSERT_TRUE(first->SetTitle("first"));
  ASSERT_TRUE(second->SetTitle("second"));
  const std::vector<RowButton> after = row_buttons(session->Strip());
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].title, before[0].title);
  EXPECT_EQ(after[1].title, before[1].title);

  // The screenshot's capture makes the compositor announce the toplevels again; the sync after it
  // covers those announcements too.
  ASSERT_TRUE(session->Sync());
  const pid_t pid = session->Process().Pid();
  const long switches = ContextSwitches(pid);
  const long cpu = CpuTicks(pid);
  ASSERT_GE(switches, 0);
  ASSERT_GE(cpu, 0);
  // The interval looked at, not a wait for anything: a strip that held notifications back and
  // forgot to stop waking for them wakes about once a frame, some 60 times in it. The compositor
  // may still send the strip something of its own after the sync (the release of its last
  // buffer, say), a wake-up each, so a few are let pass.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LE(ContextSwitches(pid) - switches, kStrayWakeUps) << "a thread of the idle strip woke";
  // A tick may fall on one of those wake-ups; a strip that keeps running takes them all.
  EXPECT_LE(CpuTicks(pid) - cpu, 1) << "the idle strip ran";
}

}  // namespace
}  // namespace tarvo::test
