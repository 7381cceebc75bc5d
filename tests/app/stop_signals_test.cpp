// StopSignals: each stop signal reaches the callback on the waiting thread instead of ending the
// process, and the object ends its thread when destroyed.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "app/stop_signals.h"

namespace {

class StopSignalsTable : public ::testing::TestWithParam<int> {};

TEST_P(StopSignalsTable, SignalToTheProcessRunsTheCallbackOnItsOwnThread) {
  std::promise<std::pair<int, std::thread::id>> got;
  {
    StopSignals signals([&got](int signal) {
      got.set_value({signal, std::this_thread::get_id()});
    });
    ASSERT_EQ(kill(getpid(), GetParam()), 0);
    std::future<std::pair<int, std::thread::id>> result = got.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto [signal, thread] = result.get();
    EXPECT_EQ(signal, GetParam());
    EXPECT_NE(thread, std::this_thread::get_id());
  }
  // Still blocked after the object has gone: a late signal stays pending instead of ending the
  // process; taken here so that the next test starts clean.
  ASSERT_EQ(kill(getpid(), GetParam()), 0);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, GetParam());
  const timespec none{0, 0};
  EXPECT_EQ(sigtimedwait(&one, nullptr, &none), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalsTable, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(StopSignals, DestroyedWithoutASignalRunsNoCallback) {
  int calls = 0;
  {
    StopSignals signals([&calls](int) { ++calls; });
  }
  EXPECT_EQ(calls, 0);
}

}  // namespace
