// A temporary tree of desktop entries and icon themes.
#include "icon_tree.h"

#include <cairo.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tarvo::test {

// An IconTree owns a fresh folder from its construction to its destruction, and the folder goes
// with all that was written in it. The writers make parent folders as needed and return the full
// path. Environment and Paths point the lookup at this tree in place of the real folders.
IconTree::IconTree() {
  std::string pattern = (std::filesystem::temp_directory_path() / "icon-tree-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  m_root = pattern;
}

IconTree::~IconTree() {
  // The overload with an error code does not throw on a failed removal: an exception from a
  // destructor would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(m_root, ignored);
}

std::string IconTree::Write(const std::string& relative, const std::string& content) {
  const std::filesystem::path path = Path(relative);
  std::filesystem::create_directories(path.parent_path());
  // The unnamed stream is closed at the end of this statement, so the content is written before
  // the path is returned.
  std::ofstream(path, std::ios::binary) << content;
  return path.string();
}

std::string IconTree::WritePng(const std::string& relative, int width, int height, uint32_t argb) {
  const std::filesystem::path path = Path(relative);
  std::filesystem::create_directories(path.parent_path());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  // For 0xff123456 the shifts give red 0x12, green 0x34, blue 0x56 and full alpha; cairo takes
  // each as a fraction of 1.
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0,
                        (argb & 0xff) / 255.0, (argb >> 24) / 255.0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // The status is kept so that the surface is freed before the throw.
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path.string());
  return path.string();
}

std::string IconTree::WriteSvg(const std::string& relative, int side, const std::string& colour) {
  const std::string s = std::to_string(side);
  return Write(relative, "<svg xmlns='http://www.w3.org/2000/svg' width='" + s + "' height='" + s +
                             "' viewBox='0 0 " + s + " " + s + "'><rect width='" + s +
                             "' height='" + s + "' fill='" + colour + "'/></svg>\n");
}

os::xdg::Environment IconTree::Environment(const Overrides& overrides) const {
  std::map<std::string, std::string> variables = {
      {"HOME", Path("home")},
      {"XDG_DATA_DIRS", Path("usr/local/share") + ":" + Path("usr/share")},
      {"XDG_CONFIG_HOME", Path("home/.config")},
  };
  for (const auto& [name, value] : overrides) {
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  // The map is captured by copy, so the function stays valid after this method returns.
  return [variables](const char* name) -> std::optional<std::string> {
    const auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

os::xdg::XdgPaths IconTree::Paths() const {
  return os::xdg::xdg_paths(Environment());
}

}  // namespace tarvo::test
