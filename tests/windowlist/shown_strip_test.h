// ShownStripTest: the fixture of the window list's tests in a running strip: the headless
// display, on desktop 0, with a StripWindow shown and handled by the display.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "backends/headless/driver.h"
#include "tests/windowlist/strip_window.h"
#include "tests/windowlist/test_desktop.h"

class ShownStripTest : public testing::Test {
 protected:
  void SetUp() override {
    SetTestDesktop(0);
    ShowStrip();
  }
  void TearDown() override { pcStrip.reset(); }
  // (Re)installs the display and shows a new strip in place of the one there is.
  void ShowStrip() {
    cDriver.Install();
    pcStrip = std::make_unique<StripWindow>();
    pcStrip->Show(true);
    cDriver.Sync();
  }

  os::headless::Driver cDriver;
  std::unique_ptr<StripWindow> pcStrip;
};
