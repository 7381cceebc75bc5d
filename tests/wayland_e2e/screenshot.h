// Screenshot: the compositor's output as grim captures it (the screencopy protocol), or another
// capture program (KWin's D-Bus screenshot), read back as pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::test {

class SwayServer;

class Screenshot {
 public:
  // Captures the whole output to `path` (a PNG) and reads it; nothing when grim or the file fails.
  static std::optional<Screenshot> Take(const SwayServer& sway, const std::string& path);
  // Runs `argv` with `env`, which writes the PNG `path`, and reads it; nothing when either fails.
  static std::optional<Screenshot> Capture(const std::vector<std::string>& argv,
                                           const std::vector<std::string>& env,
                                           const std::string& path);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // 0xRRGGBB of a pixel; 0 outside.
  uint32_t At(int x, int y) const;

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<uint32_t> m_pixels;
};

}  // namespace tarvo::test
