// Application: the single instance, and Run ending on M_QUIT with the other loopers ended too.
#include "core/application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/codes.h"
#include "core_test_support.h"

namespace os {
namespace {

using test::RecordingLooper;

TEST(ApplicationTest, IsASingletonWithItsSignature) {
  EXPECT_EQ(Application::GetInstance(), nullptr);
  {
    Application app("application/x-Test");
    EXPECT_EQ(Application::GetInstance(), &app);
    EXPECT_EQ(app.GetSignature(), "application/x-Test");
    try {
      Application second("application/x-Second");
      ADD_FAILURE() << "a second application was made";
    } catch (const errno_exception& e) {
      EXPECT_EQ(e.error(), EEXIST);
    }
    EXPECT_EQ(Application::GetInstance(), &app);
  }
  EXPECT_EQ(Application::GetInstance(), nullptr);
}

// A window-like looper that, like Tarvo's dock window when it closes, asks the application to
// quit by posting M_QUIT to it.
class QuittingWindow : public RecordingLooper {
 public:
  ~QuittingWindow() override { Terminate(); }
  void HandleMessage(Message* message) override {
    RecordingLooper::HandleMessage(message);
    Application::GetInstance()->PostMessage(M_QUIT);
  }
};

TEST(ApplicationTest, RunEndsOnQuitAndEndsTheLoopersStillRunning) {
  auto app = std::make_unique<Application>("application/x-Test");
  QuittingWindow window;
  RecordingLooper stillRunning;
  RecordingLooper neverStarted;
  window.StartThread();
  stillRunning.StartThread();
  ASSERT_EQ(window.PostMessage(1), OK);

  // Should Run not return, the watchdog ends its loop so the test fails instead of hanging.
  std::atomic<bool> timedOut = false;
  int result = 0;
  {
    test::Watchdog watchdog([&] {
      timedOut = true;
      app->Terminate();
    });
    result = app->Run();
  }
  EXPECT_FALSE(timedOut);
  EXPECT_EQ(result, static_cast<int>(::gettid()));
  EXPECT_EQ(Application::GetInstance(), app.get());
  EXPECT_FALSE(app->IsRunning());
  EXPECT_EQ(app->PostMessage(2), ERR_GONE);

  EXPECT_EQ(window.log.Events(), (std::vector<int>{1, RecordingLooper::kEnded}));
  EXPECT_EQ(stillRunning.log.Events(), std::vector<int>{RecordingLooper::kEnded});
  EXPECT_FALSE(window.IsRunning());
  EXPECT_FALSE(stillRunning.IsRunning());
  // A looper whose loop never started has nothing to end and still takes messages.
  EXPECT_EQ(neverStarted.PostMessage(3), OK);
}

}  // namespace
}  // namespace os
