// DesktopState: what the root window says about desktops, screen size and the window manager,
// kept in one table of root properties, with the rules that make hostile values harmless.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

#include "backends/x11/protocol/atoms.h"
#include "backends/x11/protocol/reply_steps.h"
#include "core/geometry.h"

namespace os::x11 {

class XConnection;

class DesktopState {
 public:
  // More desktops than this are taken as this many: the count comes from another client.
  static constexpr uint32_t MAX_DESKTOPS = 1024;

  struct RootProperty {
    xcb_atom_t Atoms::*atom;
    xcb_atom_t type;  // one 32-bit item of this type
    // EWMH check windows carry the same property naming themselves; a value that fails this is
    // stale (left by a window manager that died) and taken as absent.
    bool namesItself;
    void (DesktopState::*apply)(std::optional<uint32_t> value);
  };

  static constexpr size_t PROPERTY_COUNT = 3;

  DesktopState(XConnection& x, const Atoms& atoms);

  // The table's entry for `property`; null when the table does not have it.
  const RootProperty* Find(xcb_atom_t property) const;
  // The entry's place in the table, below PROPERTY_COUNT.
  static size_t IndexOf(const RootProperty& property) { return size_t(&property - TABLE); }
  // Reads every property of the table in two steps run through `afterReplies`: the values, then
  // the windows that name themselves. At start-up only, before the event reader runs.
  void ReadAll(const ReplySteps& afterReplies);
  // Takes a value read (and checked) for an entry. True when the current desktop, as
  // CurrentDesktop() gives it, changed.
  bool Apply(const RootProperty& property, std::optional<uint32_t> value);
  // After a DestroyNotify: the window manager has gone when `window` was its check window.
  void WindowDestroyed(xcb_window_t window);
  // True when the size differs from the one known.
  bool SetScreenSize(IPoint size);

  // Without a window manager there is one desktop, number 0. A current desktop beyond the count
  // (a window manager that changes one before the other) is taken as the last one.
  int CurrentDesktop() const;
  int DesktopCount() const;
  IPoint ScreenSize() const;
  // True while a window manager announces EWMH support through a check window that exists.
  bool HasWindowManager() const;

 private:
  static const RootProperty TABLE[PROPERTY_COUNT];

  void ApplyCurrent(std::optional<uint32_t> value);
  void ApplyCount(std::optional<uint32_t> value);
  void ApplyCheck(std::optional<uint32_t> value);
  int EffectiveCurrent() const;
  int DesktopCountLocked() const;

  XConnection& m_x;
  const Atoms& m_atoms;
  mutable std::mutex m_lock;
  std::optional<uint32_t> m_current;
  std::optional<uint32_t> m_count;
  xcb_window_t m_checkWindow = XCB_WINDOW_NONE;
  IPoint m_screen;
};

}  // namespace os::x11
