// Virtual desktops by position, and the masks of the windows on them.
#include "backends/wayland/registry/virtual_desktops.h"

#include <algorithm>

#include "display/window_flags.h"

namespace os::wayland {

// Keeps the ids in a vector whose index is the desktop's position, so one lookup serves both the
// current position and the mask bits. The current desktop is held by id, so it follows its desktop
// when others shift.
std::optional<size_t> VirtualDesktops::Find(std::string_view id) const {
  const auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it == m_ids.end()) return std::nullopt;
  return size_t(it - m_ids.begin());
}

void VirtualDesktops::Created(std::string_view id, uint32_t position) {
  // Erasing first keeps ids unique and clamps against the others alone: in a, b, c, moving a to 2
  // gives b, c, a.
  if (const auto at = Find(id)) m_ids.erase(m_ids.begin() + std::ptrdiff_t(*at));
  const size_t to = std::min<size_t>(position, m_ids.size());
  m_ids.insert(m_ids.begin() + std::ptrdiff_t(to), std::string(id));
}

void VirtualDesktops::Removed(std::string_view id) {
  if (const auto at = Find(id)) m_ids.erase(m_ids.begin() + std::ptrdiff_t(*at));
}

void VirtualDesktops::Activated(std::string_view id) {
  if (Find(id)) m_current = std::string(id);
}

int VirtualDesktops::Count() const {
  return std::max<int>(1, int(m_ids.size()));
}

int VirtualDesktops::Current() const {
  // Position 0 when the current id is unset or was removed.
  return int(Find(m_current).value_or(0));
}

int64_t VirtualDesktops::MaskOf(const std::set<std::string, std::less<>>& ids,
                                bool onAllDesktops) const {
  // KWin keeps a window that has entered no desktop on every one.
  if (onAllDesktops || ids.empty() || m_ids.empty()) return int64_t(ALL_DESKTOPS);
  int64_t mask = 0;
  for (const std::string& id : ids) {
    const auto at = Find(id);
    // Positions 0 and 2 give 5; only positions past 31 give 0.
    if (at && *at < size_t(MASK_DESKTOPS)) mask |= int64_t(1) << *at;
  }
  return mask;
}

}  // namespace os::wayland
