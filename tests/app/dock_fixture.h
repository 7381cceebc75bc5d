// A headless desktop with Tarvo started on it: the application's loop runs on a thread of the
// test, the dock window on its own, and the test observes both through the headless driver.
#pragma once

#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include "app/app_window.h"
#include "app/tarvo_app.h"
#include "backends/headless/driver.h"

class DockFixture : public ::testing::Test {
 protected:
  void SetUp() override { driver.Install(); }
  // The program never deletes its application and window; a test does, so that the next test
  // of the same process can start afresh.
  void TearDown() override {
    Stop();
    if (m_app == nullptr) return;
    for (AppWindow* window : TarvoApp::GetAppWindows()) delete window;
    delete m_app;
  }

  // Builds the application (and with it the dock window) and runs its loop.
  template <typename App = TarvoApp, typename... Args>
  App* Start(Args&&... args) {
    App* app = new App(std::forward<Args>(args)...);
    m_app = app;
    m_runner = std::thread([app] { app->Run(); });
    driver.Sync();
    dock = driver.FindWindow("tarvo_win");
    EXPECT_NE(dock, 0u);
    return app;
  }
  // Closes a strip as a window manager would (the application itself when no strip is left, as
  // after its monitor went) and waits for the application's loop to end.
  void Stop() {
    if (!m_runner.joinable()) return;
    const os::NativeWindowId strip = driver.FindWindow("tarvo_win");
    if (strip != 0) {
      driver.RequestClose(strip);
    } else {
      m_app->PostMessage(os::M_QUIT);
    }
    m_runner.join();
  }
  bool Running() const { return m_runner.joinable(); }
  os::Point DockPoint(float x, float y) const {
    const os::Rect frame = driver.Frame(dock);
    return os::Point(frame.left + x, frame.top + y);
  }

  os::headless::Driver driver;
  os::NativeWindowId dock = 0;

 private:
  std::thread m_runner;
  TarvoApp* m_app = nullptr;
};
