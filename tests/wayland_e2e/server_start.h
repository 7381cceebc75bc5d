// What the test compositors' servers share as they start: the user they run as when the test runs
// as root, quoting for the commands they run, and the line they tell their readiness with.
#pragma once

#include <string>

namespace tarvo::test {

// The user a compositor runs as when the test runs as root (sway refuses root, KWin checks its
// privileged clients' program files as its own user): one that every Debian system has.
inline constexpr const char* UNPRIVILEGED_USER = "nobody";

// `s` quoted for a POSIX shell.
std::string shell_quote(const std::string& s);
// Reads one line from `fd` within the watchdog; empty when none came.
std::string read_ready_line(int fd);

}  // namespace tarvo::test
