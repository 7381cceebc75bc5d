// Tarvo built with a damaged resource archive: reading the icon fails with a clear error and the
// start-up ends with it instead of crashing.
#include <gtest/gtest.h>

#include "app/load_image.h"
#include "app/tarvo_app.h"
#include "backends/headless/driver.h"
#include "core/application.h"
#include "core/status.h"

namespace {

TEST(CorruptResources, LoadImageReportsAnError) {
  try {
    delete LoadImage("desktop.png", 2.0);
    FAIL() << "a corrupt archive was read as if it were sound";
  } catch (const os::errno_exception& e) {
    EXPECT_NE(std::string(e.what()), "");
  }
}

TEST(CorruptResources, StartUpFailsWithTheErrorAndLeavesNoApplication) {
  os::headless::Driver driver;
  driver.Install();
  EXPECT_THROW(new TarvoApp(), os::errno_exception);
  EXPECT_EQ(os::Application::GetInstance(), nullptr);
  EXPECT_EQ(driver.FindWindow("tarvo_win"), 0u);
}

}  // namespace
