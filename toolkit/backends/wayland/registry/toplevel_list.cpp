// The announced foreign toplevels, in order.
#include "backends/wayland/registry/toplevel_list.h"

#include <algorithm>
#include <string>

namespace os::wayland {

// Owns each toplevel through a unique_ptr, so a reference from Add survives the vector's growth.
// The broadcasts walk that vector front to back, and nothing may be added or removed during a
// walk.
ToplevelList::ToplevelList(IconFinder icons) : m_icons(std::move(icons)) {}

ToplevelList::~ToplevelList() = default;

ForeignToplevel& ToplevelList::Add(std::shared_ptr<PortSink> requests) {
  const String id("wl-" + std::to_string(m_nextId++));
  m_toplevels.push_back(std::make_unique<ForeignToplevel>(id, std::move(requests), m_icons));
  return *m_toplevels.back();
}

void ToplevelList::Remove(const ForeignToplevel& toplevel) {
  // Matches by address, not by id; an unlisted object changes nothing. The caller's reference
  // dangles afterwards.
  std::erase_if(m_toplevels, [&](const auto& t) { return t.get() == &toplevel; });
}

void ToplevelList::IconsChanged() {
  for (const auto& t : m_toplevels) t->IconsChanged();
}

void ToplevelList::Reannounce() {
  for (const auto& t : m_toplevels) t->Reannounce();
}

void ToplevelList::ForEach(const std::function<void(ForeignToplevel&)>& visit) {
  for (const auto& t : m_toplevels) visit(*t);
}

}  // namespace os::wayland
