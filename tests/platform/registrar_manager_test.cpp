// os::RegistrarManager: a shared, reference-counted instance that fails when there is no registry.
#include "platform/registrar_manager.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "backends/headless/driver.h"
#include "core/status.h"

namespace {

// Takes and returns references to the shared manager, first with a registry present and then
// without one. Each successful Get is paired with a Put, and a Get after the last Put must work
// again. The driver is installed before the first Get, since it supplies the registry.
TEST(RegistrarManagerTest, SharedWhileTheDisplayHasARegistry) {
  os::headless::Driver driver;
  driver.Install();
  os::RegistrarManager* first = os::RegistrarManager::Get();
  os::RegistrarManager* second = os::RegistrarManager::Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  second->Put();
  first->Put();
  // Made again after the last reference went.
  os::RegistrarManager* again = os::RegistrarManager::Get();
  ASSERT_NE(again, nullptr);
  again->Put();
}

TEST(RegistrarManagerTest, FailsWithENODEVWithoutARegistry) {
  os::headless::Driver driver;
  driver.Install();
  driver.SetRegistrar(false);
  try {
    os::RegistrarManager::Get();
    // FAIL records the failure and returns rather than throwing, so the handler below cannot
    // swallow it.
    FAIL() << "Get succeeded without a registry";
  } catch (const os::errno_exception& e) {
    EXPECT_EQ(e.error(), ENODEV);
    EXPECT_NE(std::string(e.what()).find("registry"), std::string::npos) << e.what();
  }
  // The failed Get must leave nothing behind that stops a later one from succeeding.
  driver.SetRegistrar(true);
  os::RegistrarManager* manager = os::RegistrarManager::Get();
  ASSERT_NE(manager, nullptr);
  manager->Put();
}

}  // namespace
