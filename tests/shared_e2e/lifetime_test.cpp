// Tarvo's life on every kind of session: one Tarvo per screen, whose place `--replace` takes (also
// when several ask at once); the stop signals end it with status 0 and give the screen's bottom
// edge back; a display server that dies ends it with status 1 and one line.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "dock_colours.h"
#include "session_test.h"

namespace tarvo::test {
namespace {

class OnePerScreenTest : public EverySessionTest<> {};

TEST_P(OnePerScreenTest, SecondTarvoEndsWithStatusOneAndItsLineWhileTheFirstRunsOn) {
  ASSERT_TRUE(session);
  std::unique_ptr<OtherTarvo> second = session->StartTarvo({}, "second");
  const std::optional<int> status = second->Process().WaitExit(SESSION_WATCHDOG);
  ASSERT_TRUE(status) << "the second tarvo still runs";
  EXPECT_EQ(exit_code(*status), 1);
  EXPECT_EQ(second->Output(),
            "tarvo: Tarvo already runs on this screen; 'tarvo --replace' takes its place\n");
  EXPECT_TRUE(session->Process().Running());
  EXPECT_TRUE(session->Sync());
  EXPECT_EQ(session->Strips(), 1);
}

TEST_P(OnePerScreenTest, ReplaceEndsTheRunningTarvoWithStatusZeroAndLeavesOneStrip) {
  ASSERT_TRUE(session);
  std::unique_ptr<OtherTarvo> replacing = session->StartTarvo({"--replace"}, "replacing");
  const std::optional<int> status = session->Process().WaitExit(SESSION_WATCHDOG);
  ASSERT_TRUE(status) << "the replaced tarvo still runs";
  EXPECT_EQ(exit_code(*status), 0) << session->Output();
  EXPECT_EQ(session->Output(), "");
  ASSERT_TRUE(replacing->Sync()) << "the replacing tarvo said: " << replacing->Output();
  EXPECT_TRUE(replacing->Process().Running());
  EXPECT_EQ(session->Strips(), 1);
  EXPECT_TRUE(session->WaitReserved(DOCK_HEIGHT));
  EXPECT_EQ(replacing->Output(), "");
}

// Tarvos that all replace the running one at the same moment: one of them stays, and every other
// one ends as a replaced Tarvo does, with status 0 and without a word; round after round.
TEST_P(OnePerScreenTest, TarvosReplacingAtOnceLeaveOneAndTheOthersEndQuietly) {
  ASSERT_TRUE(session);
  constexpr int RACERS = 5, ROUNDS = 3;
  std::unique_ptr<OtherTarvo> survivor;  // the last round's; at first the session's tarvo
  ChildProcess* running = &session->Process();
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::unique_ptr<OtherTarvo>> racers;
    for (int i = 0; i < RACERS; ++i) {
      racers.push_back(session->StartTarvo(
          {"--replace"}, "racer-" + std::to_string(round) + "-" + std::to_string(i)));
    }
    // The one that ran and all racers but one end, in whatever order.
    std::vector<ChildProcess*> left{running};
    for (auto& racer : racers) left.push_back(&racer->Process());
    for (int ended = 0; ended < RACERS; ++ended) {
      const std::optional<size_t> i = ChildProcess::WaitAny(left, SESSION_WATCHDOG);
      ASSERT_TRUE(i) << left.size() << " tarvos still run";
      EXPECT_EQ(exit_code(*left[*i]->WaitExit(std::chrono::milliseconds(0))), 0);
      for (int r = 0; r < RACERS; ++r) {
        if (&racers[size_t(r)]->Process() == left[*i]) {
          EXPECT_EQ(racers[size_t(r)]->Output(), "") << "racer " << r;
        }
      }
      left.erase(left.begin() + std::ptrdiff_t(*i));
    }
    ASSERT_EQ(left.size(), 1u);
    const auto won = std::find_if(racers.begin(), racers.end(),
                                  [&](const auto& racer) { return &racer->Process() == left[0]; });
    ASSERT_NE(won, racers.end()) << "the replaced tarvo stays";
    ASSERT_TRUE((*won)->Sync());
    EXPECT_TRUE(left[0]->Running());
    EXPECT_EQ(session->Strips(), 1);
    EXPECT_TRUE(session->WaitReserved(DOCK_HEIGHT));
    survivor = std::move(*won);
    running = &survivor->Process();
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OnePerScreenTest, ::testing::ValuesIn(session_kinds()), kind_name);

class StopSignalTest : public EverySessionTest<std::tuple<SessionKind, int>> {};

TEST_P(StopSignalTest, EndsWithStatusZeroAndGivesTheBottomEdgeBack) {
  ASSERT_TRUE(session);
  const int signal = std::get<1>(GetParam());
  ASSERT_TRUE(session->WaitReserved(DOCK_HEIGHT)) << "the strip's rows were never kept free";
  session->Process().Signal(signal);
  const std::optional<int> status = session->Process().WaitExit(SESSION_WATCHDOG);
  ASSERT_TRUE(status) << "tarvo still runs after signal " << signal;
  EXPECT_EQ(exit_code(*status), 0);
  EXPECT_EQ(session->Output(), "");
  EXPECT_TRUE(session->WaitReserved(0)) << "the bottom edge was not given back";
  EXPECT_EQ(session->Strips(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StopSignalTest,
                         ::testing::Combine(::testing::ValuesIn(session_kinds()),
                                            ::testing::Values(SIGTERM, SIGINT, SIGHUP)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + "_" +
                                  sigabbrev_np(std::get<1>(info.param));
                         });

class DisplayServerTest : public EverySessionTest<> {};

TEST_P(DisplayServerTest, KilledServerEndsTheProcessWithStatus1AndOneClearLine) {
  ASSERT_TRUE(session);
  const std::string line = session->LostConnectionLine();
  session->KillDisplayServer();
  const std::optional<int> status = session->Process().WaitExit(SESSION_WATCHDOG);
  ASSERT_TRUE(status) << "tarvo still runs after its display server died";
  EXPECT_EQ(exit_code(*status), 1);
  const std::string output = session->Output();
  EXPECT_EQ(output.rfind(line, 0), 0u) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DisplayServerTest, ::testing::ValuesIn(session_kinds()), kind_name);

}  // namespace
}  // namespace tarvo::test
