// The table of followed client properties and the rule for each.
#include "backends/x11/registry/client_properties.h"

#include "backends/registry/window_text.h"
#include "backends/x11/protocol/properties.h"
#include "backends/x11/protocol/window_kind.h"
#include "backends/x11/protocol/wm_values.h"
#include "backends/x11/registry/client_text.h"

namespace os::x11 {
namespace {

constexpr uint32_t TEXT_ITEMS = registry::MAX_TEXT_BYTES / 4;
// ICCCM WM_HINTS: flags, input, initial_state, icon_pixmap, icon_window, icon_x, icon_y,
// icon_mask, window_group; a flag says whether an item is given.
constexpr uint32_t HINTS_ITEMS = 9;
constexpr uint32_t STATE_HINT = 1u << 1;
constexpr uint32_t ICON_PIXMAP_HINT = 1u << 2;
constexpr uint32_t ICON_MASK_HINT = 1u << 5;
constexpr uint32_t URGENCY_HINT = 1u << 8;
constexpr size_t ICON_PIXMAP_ITEM = 3;
constexpr size_t ICON_MASK_ITEM = 7;

std::optional<std::string> utf8_property(PropertyRead& read) {
  const std::optional<std::string> bytes = read.Bytes();
  return bytes ? std::optional(registry::utf8_text(*bytes)) : std::nullopt;
}

// The window manager's copy of the title. icewm copies a Latin-1 WM_NAME into it unconverted; a
// copy that is not UTF-8 is passed over for the window's own names, whose types say how to read
// them.
void apply_visible_name(const Atoms&, PropertyRead& read, ClientProperties& p) {
  const std::optional<std::string> bytes = read.Bytes();
  p.visibleName = bytes && registry::is_utf8(*bytes) ? std::optional(registry::utf8_text(*bytes))
                                                     : std::nullopt;
}

void apply_net_name(const Atoms&, PropertyRead& read, ClientProperties& p) {
  p.netName = utf8_property(read);
}

void apply_wm_name(const Atoms& atoms, PropertyRead& read, ClientProperties& p) {
  xcb_atom_t type = XCB_ATOM_NONE;
  const std::optional<std::string> bytes = read.Bytes(&type);
  p.wmName = bytes ? property_text(atoms, type, *bytes) : std::nullopt;
}

void apply_class(const Atoms&, PropertyRead& read, ClientProperties& p) {
  // Two NUL-terminated strings, instance and class; the class names the application. Without
  // the NUL between them neither counts.
  const std::string bytes = read.Bytes().value_or("");
  const size_t end = bytes.find('\0');
  if (end == std::string::npos) {
    p.instance.clear();
    p.application.clear();
    return;
  }
  p.instance = registry::latin1_text(bytes.substr(0, end));
  const std::string rest = bytes.substr(end + 1);
  p.application = registry::latin1_text(rest.substr(0, rest.find('\0')));
}

void apply_desktop(const Atoms&, PropertyRead& read, ClientProperties& p) {
  p.desktop = read.First();
}

void apply_types(const Atoms&, PropertyRead& read, ClientProperties& p) {
  p.types = read.Items();
}

void apply_states(const Atoms&, PropertyRead& read, ClientProperties& p) {
  p.states = read.Items();
}

void apply_allowed(const Atoms&, PropertyRead& read, ClientProperties& p) {
  p.allowed = read.Items();
}

void apply_hints(const Atoms&, PropertyRead& read, ClientProperties& p) {
  const std::vector<uint32_t> hints = read.Items().value_or(std::vector<uint32_t>{});
  p.hintsIconic = hints.size() >= 3 && (hints[0] & STATE_HINT) && hints[2] == ICONIC_STATE;
  p.hintsUrgent = !hints.empty() && (hints[0] & URGENCY_HINT);
  // An item the property is too short for is not given, whatever the flags say.
  const auto item = [&](uint32_t flag, size_t index) -> xcb_pixmap_t {
    if (hints.empty() || !(hints[0] & flag) || index >= hints.size()) return XCB_PIXMAP_NONE;
    return hints[index];
  };
  p.iconPixmaps = {item(ICON_PIXMAP_HINT, ICON_PIXMAP_ITEM), item(ICON_MASK_HINT, ICON_MASK_ITEM)};
}

void apply_wm_state(const Atoms&, PropertyRead& read, ClientProperties& p) {
  p.wmState = read.First();
}

void apply_transient_for(const Atoms&, PropertyRead& read, ClientProperties& p) {
  p.transientFor = read.First().value_or(XCB_WINDOW_NONE);
}

void apply_icon(const Atoms&, PropertyRead& read, ClientProperties& p) {
  const std::optional<std::vector<uint32_t>> items = read.Items();
  IconScan scan;
  scan.finerSide = p.icon.finerSide;
  if (items) scan_icon_records(*items, 0, read.ItemsAfter(), scan);
  p.icon = std::move(scan);
  ++p.iconGeneration;
}

const ClientProperty TABLE[] = {
    {&Atoms::_NET_WM_VISIBLE_NAME, &Atoms::UTF8_STRING, TEXT_ITEMS, apply_visible_name},
    {&Atoms::_NET_WM_NAME, &Atoms::UTF8_STRING, TEXT_ITEMS, apply_net_name},
    {&Atoms::WM_NAME, nullptr, TEXT_ITEMS, apply_wm_name},
    {&Atoms::WM_CLASS, nullptr, TEXT_ITEMS, apply_class},
    {&Atoms::_NET_WM_DESKTOP, &Atoms::CARDINAL, 1, apply_desktop},
    {&Atoms::_NET_WM_WINDOW_TYPE, &Atoms::ATOM, MAX_ATOMS, apply_types},
    {&Atoms::_NET_WM_STATE, &Atoms::ATOM, MAX_ATOMS, apply_states},
    {&Atoms::_NET_WM_ALLOWED_ACTIONS, &Atoms::ATOM, MAX_ATOMS, apply_allowed},
    {&Atoms::WM_HINTS, &Atoms::WM_HINTS, HINTS_ITEMS, apply_hints},
    {&Atoms::WM_STATE, &Atoms::WM_STATE, 2, apply_wm_state},
    {&Atoms::WM_TRANSIENT_FOR, &Atoms::WINDOW, 1, apply_transient_for},
    {&Atoms::_NET_WM_ICON, &Atoms::CARDINAL, MAX_ICON_ITEMS, apply_icon},
};
static_assert(std::size(TABLE) <= 32);

}  // namespace

std::span<const ClientProperty> client_properties() {
  return TABLE;
}

int find_client_property(const Atoms& atoms, xcb_atom_t atom) {
  if (atom == XCB_ATOM_NONE) return -1;
  for (size_t i = 0; i < std::size(TABLE); ++i) {
    if (atoms.*TABLE[i].atom == atom) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace os::x11
