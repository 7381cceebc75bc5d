// Tarvo's real entry point in a process of its own: it runs until its window is closed and then
// exits with status 0, whatever arguments it was given.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "backends/headless/driver.h"

int tarvo_main(int argc, char** argv);  // Tarvo's main, built a second time under this name

namespace {

// Closes the dock once it exists, as a window manager's close button would.
void CloseTheDockWhenItAppears(os::headless::Driver* driver) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  os::NativeWindowId dock = 0;
  while ((dock = driver->FindWindow("tarvo_win")) == 0) {
    if (std::chrono::steady_clock::now() > deadline) std::_Exit(3);  // watchdog
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  driver->Sync();
  if (driver->RequestClose(dock) != 0) std::_Exit(4);
}

// Runs in the child process: a headless desktop, a closer, and Tarvo's main with odd arguments.
[[noreturn]] void RunTarvoAndExit() {
  static os::headless::Driver driver;
  driver.Install();
  std::thread(CloseTheDockWhenItAppears, &driver).detach();
  char program[] = "tarvo";
  char unexpected[] = "--no-such-option";
  char extra[] = "extra";
  char* argv[] = {program, unexpected, extra, nullptr};
  std::exit(tarvo_main(3, argv));
}

TEST(TarvoProcess, ExitsWithStatusZeroWhenItsWindowCloses) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunTarvoAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
