// The dock role's abstract socket: one name, one holder, however long the runtime folder is.
#include <gtest/gtest.h>

#include <string>

#include "backends/wayland/display/dock_role.h"

namespace {

using os::DockClaim;
using os::wayland::dock_role_address;
using os::wayland::DockRole;

// An 80-character runtime folder: the role names of two outputs differ only in their last
// character, past where an abstract socket name of 107 bytes would have cut them.
const std::string kFolder = "/run/user/1000/" + std::string(65, 'r');

TEST(DockRoleTest, OutputsWithLongNamesHoldRolesOfTheirOwn) {
  const std::string first = kFolder + "/wayland-1:HEADLESS-1";
  const std::string second = kFolder + "/wayland-1:HEADLESS-2";
  EXPECT_NE(dock_role_address(first), dock_role_address(second));
  EXPECT_EQ(dock_role_address(first), dock_role_address(first));
  EXPECT_LE(dock_role_address(first).size(), 107u);

  DockRole one(first);
  DockRole two(second);
  EXPECT_EQ(one.Claim(false, [] {}), DockClaim::GRANTED);
  EXPECT_EQ(two.Claim(false, [] {}), DockClaim::GRANTED);
  DockRole again(first);
  EXPECT_EQ(again.Claim(false, [] {}), DockClaim::HELD_ELSEWHERE);
}

}  // namespace
