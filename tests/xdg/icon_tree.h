// IconTree: a temporary folder that a test fills with desktop entries, icon themes and icon
// files, removed with everything in it when the test ends, and an environment pointing the XDG
// variables into it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "xdg/xdg_paths.h"

namespace tarvo::test {

class IconTree {
 public:
  IconTree();
  ~IconTree();
  IconTree(const IconTree&) = delete;
  IconTree& operator=(const IconTree&) = delete;

  // The absolute path of `relative` inside the tree.
  std::string Path(const std::string& relative) const { return m_root + "/" + relative; }
  // Writes a file, making the folders it needs; returns its absolute path.
  std::string Write(const std::string& relative, const std::string& content);
  // A PNG of one colour (0xAARRGGBB).
  std::string WritePng(const std::string& relative, int width, int height, uint32_t argb);
  // An SVG of one square of colour filling a view box of the given size.
  std::string WriteSvg(const std::string& relative, int side, const std::string& colour);

  // Variables as set for a user: HOME=<tree>/home, XDG_DATA_HOME=<tree>/home/.local/share
  // (left to its default), XDG_DATA_DIRS=<tree>/usr/local/share:<tree>/usr/share,
  // XDG_CONFIG_HOME=<tree>/home/.config; `overrides` replace or add variables (nothing: unset).
  using Overrides = std::map<std::string, std::optional<std::string>>;
  os::xdg::Environment Environment(const Overrides& overrides = {}) const;
  os::xdg::XdgPaths Paths() const;

 private:
  std::string m_root;
};

}  // namespace tarvo::test
