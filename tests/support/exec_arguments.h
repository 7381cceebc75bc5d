// What a program the tests start is handed: the test's own environment with some entries
// replaced, added or removed, and the null-ended arrays of pointers that exec and posix_spawn take.
#pragma once

#include <string>
#include <vector>

namespace tarvo::test {

// The test's environment without its locale variables (LANG, LANGUAGE, LC_*), with `overrides`
// (NAME=VALUE) replacing the entries of the same name or added; "NAME=" alone removes NAME.
std::vector<std::string> merged_environment(const std::vector<std::string>& overrides);

// Pointers to `strings`' characters, ended by a null pointer; valid while `strings` is unchanged.
std::vector<char*> pointers(std::vector<std::string>& strings);

}  // namespace tarvo::test
