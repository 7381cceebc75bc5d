// QuitRequest: a request from outside the loops ends the application's loop, whether it comes
// before the application exists or while it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "app/quit_request.h"
#include "core/application.h"

namespace {

constexpr auto WATCHDOG = std::chrono::seconds(10);

// Runs the application's loop on a thread; ready when the loop has ended.
std::future<void> run(os::Application& app) {
  return std::async(std::launch::async, [&app] { app.Run(); });
}

TEST(QuitRequest, KeptUntilTheApplicationIsAttached) {
  QuitRequest quit;
  quit.Post();
  os::Application app("application/x-quit-test");
  quit.Attach(&app);
  EXPECT_EQ(run(app).wait_for(WATCHDOG), std::future_status::ready);
}

TEST(QuitRequest, PostedToTheRunningApplication) {
  QuitRequest quit;
  os::Application app("application/x-quit-test");
  quit.Attach(&app);
  std::future<void> loop = run(app);
  EXPECT_EQ(loop.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  quit.Post();
  EXPECT_EQ(loop.wait_for(WATCHDOG), std::future_status::ready);
}

TEST(QuitRequest, AfterTheLoopEndedIsHarmless) {
  QuitRequest quit;
  os::Application app("application/x-quit-test");
  quit.Attach(&app);
  quit.Post();
  ASSERT_EQ(run(app).wait_for(WATCHDOG), std::future_status::ready);
  quit.Post();  // a second signal while the program ends
}

}  // namespace
