// The compositor's output as grim captures it (the screencopy protocol), or another capture
// program (KWin's D-Bus screenshot), read back as pixels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pixels.h"

namespace tarvo::test {

class SwayServer;

// Captures the whole output to `path` (a PNG) and reads it; nothing when grim or the file fails.
std::optional<Pixels> screenshot(const SwayServer& sway, const std::string& path);
// Runs `argv` with `env`, which writes the PNG `path`, and reads it; nothing when either fails.
std::optional<Pixels> capture_png(const std::vector<std::string>& argv,
                                  const std::vector<std::string>& env, const std::string& path);

}  // namespace tarvo::test
