// ToplevelList: the foreign toplevels that the compositor has announced, in the order it
// announced them, each with a registry id of its own ("wl-1", "wl-2", ...; never reused while
// the process runs, so a receiver cannot mistake a new toplevel for one that went).
//
// Threads: not thread-safe; the backend's reader thread alone uses it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "backends/wayland/registry/foreign_toplevel.h"

namespace os::wayland {

class ToplevelList {
 public:
  explicit ToplevelList(IconFinder icons);
  ~ToplevelList();
  ToplevelList(const ToplevelList&) = delete;
  ToplevelList& operator=(const ToplevelList&) = delete;

  // A new handle's toplevel, whose port delivers to `requests`. Stays valid until Remove.
  ForeignToplevel& Add(std::shared_ptr<PortSink> requests);
  // Forgets a toplevel (after its Closed, or when the manager goes) without publishing.
  void Remove(const ForeignToplevel& toplevel);
  // Registrations that reached no monitor are published again, in the order of announcement.
  void Reannounce();
  // Every listed toplevel looks its icon up again (ForeignToplevel::IconsChanged).
  void IconsChanged();
  // The toplevels in the order of announcement.
  void ForEach(const std::function<void(ForeignToplevel&)>& visit);

 private:
  const IconFinder m_icons;
  std::vector<std::unique_ptr<ForeignToplevel>> m_toplevels;
  uint64_t m_nextId = 1;
};

}  // namespace os::wayland
