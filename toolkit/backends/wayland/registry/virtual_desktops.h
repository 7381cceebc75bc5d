// VirtualDesktops: a compositor's virtual desktops as org_kde_plasma_virtual_desktop_management
// names them (an opaque id string each, in the order of their positions), which of them is
// current, and the desktop masks of the window registry made from them: bit n for the desktop at
// position n. Desktops past the mask's MASK_DESKTOPS bits are counted but have no bit.
//
// With no desktop announced yet there is one, current, as on any Wayland compositor.
//
// Threads: not thread-safe; the backend's reader thread alone uses it.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace os::wayland {

class VirtualDesktops {
 public:
  static constexpr int MASK_DESKTOPS = 32;

  // A desktop at `position` (past the end: appended). A known id moves there.
  void Created(std::string_view id, uint32_t position);
  void Removed(std::string_view id);
  // The desktop that is current from now on; an unknown id is ignored.
  void Activated(std::string_view id);

  int Count() const;
  // The current desktop's position.
  int Current() const;
  // The mask of a window on the desktops `ids` (unknown ones have no bit), or on every desktop
  // (also when `ids` is empty: a window that entered none is on all).
  int64_t MaskOf(const std::set<std::string, std::less<>>& ids, bool onAllDesktops) const;

 private:
  std::optional<size_t> Find(std::string_view id) const;

  std::vector<std::string> m_ids;
  std::string m_current;
};

}  // namespace os::wayland
