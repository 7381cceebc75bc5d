// The properties of client windows that the window registry follows, in one table of
// {property, type, longest read, rule}, and the values read from them. Every value comes from
// another client and is checked by its rule; a property that is missing or of the wrong type or
// format counts as absent.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backends/x11/protocol/atoms.h"
#include "backends/x11/registry/client_icon.h"

namespace os::x11 {

class PropertyRead;

// The icon pixmap and mask that WM_HINTS names; XCB_PIXMAP_NONE for one it does not name.
struct IconPixmaps {
  xcb_pixmap_t pixmap = XCB_PIXMAP_NONE;
  xcb_pixmap_t mask = XCB_PIXMAP_NONE;
  bool operator==(const IconPixmaps&) const = default;
};

struct ClientProperties {
  std::optional<std::string> visibleName;        // _NET_WM_VISIBLE_NAME
  std::optional<std::string> netName;            // _NET_WM_NAME
  std::optional<std::string> wmName;             // WM_NAME
  std::string instance;                          // the instance part of WM_CLASS
  std::string application;                       // the class part of WM_CLASS
  std::optional<uint32_t> desktop;               // _NET_WM_DESKTOP
  std::optional<std::vector<uint32_t>> types;    // _NET_WM_WINDOW_TYPE
  std::optional<std::vector<uint32_t>> states;   // _NET_WM_STATE
  std::optional<std::vector<uint32_t>> allowed;  // _NET_WM_ALLOWED_ACTIONS
  bool hintsIconic = false;                      // WM_HINTS asks to start iconic
  bool hintsUrgent = false;                      // WM_HINTS sets the urgency flag
  IconPixmaps iconPixmaps;                       // WM_HINTS' icon pixmap and mask
  std::optional<uint32_t> wmState;               // WM_STATE, as the window manager keeps it
  xcb_window_t transientFor = XCB_WINDOW_NONE;   // WM_TRANSIENT_FOR
  // Chosen from _NET_WM_ICON: `icon.best` is the icon, null without one; `icon.resumeAt` where the
  // registry reads on (icon_records_fetch.h) when a record ran past the table's read. The
  // registry sets `icon.finerSide` from the display's scale before it reads the property.
  IconScan icon;
  // Counts the table's reads of _NET_WM_ICON, so that reading on can tell whether the property
  // was read anew meanwhile.
  uint64_t iconGeneration = 0;
  // Read from `iconPixmaps` by the registry (icon_pixmap_fetch.h), not by a rule of the table;
  // null without one.
  std::shared_ptr<const IconPixels> pixmapIcon;
};

struct ClientProperty {
  xcb_atom_t Atoms::*atom;
  xcb_atom_t Atoms::*type;  // null: any type, which the rule checks
  uint32_t maxItems;        // the longest read, in 32-bit units
  void (*apply)(const Atoms& atoms, PropertyRead& read, ClientProperties& properties);
};

// The whole table; it has at most 32 entries, so a set of them fits in a 32-bit mask.
std::span<const ClientProperty> client_properties();
// The index of `atom` in the table, or -1.
int find_client_property(const Atoms& atoms, xcb_atom_t atom);

}  // namespace os::x11
