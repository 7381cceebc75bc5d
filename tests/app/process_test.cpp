// Tarvo's real entry point in a process of its own, on a headless desktop: how it ends (its window
// closed, another Tarvo taking the screen) and how it refuses to start (a wrong command line, a
// screen that another Tarvo holds), with the exit status of each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "backends/headless/driver.h"

int tarvo_main(int argc, char** argv);  // Tarvo's main, built a second time under this name

namespace {

// Only against a hang: the dock appears as soon as Tarvo has started.
constexpr int WATCHDOG_MS = 30000;

// Waits for the dock, then does `act` to it, as a window manager or another program would.
void ActOnTheDockWhenItAppears(os::headless::Driver* driver,
                               std::function<void(os::headless::Driver&, os::NativeWindowId)> act) {
  const os::NativeWindowId dock = driver->WaitForWindow("tarvo_win", WATCHDOG_MS);
  if (dock == 0) std::_Exit(3);
  driver->Sync();
  act(*driver, dock);
}

// Runs in the child process: a headless desktop set up by `prepare`, something that acts on the
// dock once it is there, and Tarvo's main with `args`.
[[noreturn]] void RunTarvoAndExit(
    std::vector<std::string> args, std::function<void(os::headless::Driver&)> prepare,
    std::function<void(os::headless::Driver&, os::NativeWindowId)> act) {
  static os::headless::Driver driver;
  driver.Install();
  if (prepare) prepare(driver);
  if (act) std::thread(ActOnTheDockWhenItAppears, &driver, act).detach();
  args.insert(args.begin(), "tarvo");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::exit(tarvo_main(static_cast<int>(args.size()), argv.data()));
}

void CloseTheDock(os::headless::Driver& driver, os::NativeWindowId dock) {
  if (driver.RequestClose(dock) != 0) std::_Exit(4);
}

void TakeTheScreen(os::headless::Driver& driver, os::NativeWindowId) {
  if (!driver.Dock().TakeAway()) std::_Exit(5);
}

class TarvoProcess : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(TarvoProcess, ExitsWithStatusZeroWhenItsWindowCloses) {
  EXPECT_EXIT(RunTarvoAndExit({}, {}, CloseTheDock), ::testing::ExitedWithCode(0), "");
}

TEST_F(TarvoProcess, ExitsWithStatusZeroWhenAnotherTarvoTakesTheScreen) {
  EXPECT_EXIT(RunTarvoAndExit({}, {}, TakeTheScreen), ::testing::ExitedWithCode(0), "");
}

TEST_F(TarvoProcess, ScreenHeldByAnotherTarvoEndsWithStatusOneAndItsLine) {
  EXPECT_EXIT(
      RunTarvoAndExit({}, [](os::headless::Driver& d) { d.Dock().HoldElsewhere(true); }, {}),
      ::testing::ExitedWithCode(1),
      "^tarvo: Tarvo already runs on this screen; 'tarvo --replace' takes its place\n$");
}

TEST_F(TarvoProcess, ReplaceTakesTheScreenFromAHolderThatLeaves) {
  EXPECT_EXIT(RunTarvoAndExit(
                  {"--replace"}, [](os::headless::Driver& d) { d.Dock().HoldElsewhere(true); },
                  [](os::headless::Driver& d, os::NativeWindowId dock) {
                    if (d.Dock().LeaveRequests() != 1) std::_Exit(6);
                    CloseTheDock(d, dock);
                  }),
              ::testing::ExitedWithCode(0), "");
}

TEST_F(TarvoProcess, ReplaceOfAHolderThatStaysEndsWithStatusOneAndItsLine) {
  EXPECT_EXIT(RunTarvoAndExit({"--replace"},
                              [](os::headless::Driver& d) { d.Dock().HoldElsewhere(false); }, {}),
              ::testing::ExitedWithCode(1),
              "^tarvo: the Tarvo that runs on this screen was asked to leave but stays\n$");
}

TEST_F(TarvoProcess, WrongCommandLineEndsWithStatusTwoBeforeAnyWindow) {
  EXPECT_EXIT(RunTarvoAndExit({"--no-such-option", "extra"}, {}, {}), ::testing::ExitedWithCode(2),
              "^tarvo: unknown option '--no-such-option'; 'tarvo --help' lists the options\n$");
}

}  // namespace
