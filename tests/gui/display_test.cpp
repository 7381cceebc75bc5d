// The process's display: installing, replacing, and the error when there is none.
#include <gtest/gtest.h>

#include <memory>

#include "core/status.h"
#include "fake_display.h"

namespace gui_test {
namespace {

TEST(ProcessDisplay, InstalledReplacedAndMissing) {
  auto first = std::make_unique<FakeDisplay>();
  os::Display* firstPtr = first.get();
  os::set_display(std::move(first));
  EXPECT_TRUE(os::has_display());
  EXPECT_EQ(&os::display(), firstPtr);

  auto second = std::make_unique<FakeDisplay>();
  os::Display* secondPtr = second.get();
  os::set_display(std::move(second));
  EXPECT_EQ(&os::display(), secondPtr);

  // The tests link no default backend, so without an installed display there is none.
  os::set_display(nullptr);
  EXPECT_FALSE(os::has_display());
  try {
    os::display();
    ADD_FAILURE() << "display() returned without a display";
  } catch (const os::errno_exception& e) {
    EXPECT_EQ(e.error(), ENODEV);
    EXPECT_NE(std::string(e.what()).find("no display backend"), std::string::npos);
  }
}

}  // namespace
}  // namespace gui_test
