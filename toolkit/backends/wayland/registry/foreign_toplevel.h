// ForeignToplevel: another client's toplevel as one zwlr_foreign_toplevel_handle_v1 describes it,
// turned into the window registry's "os/Window/" notifications (registry/listed_window.h).
//
// The compositor sends a handle's title, app_id and states as separate events and then "done"
// to say they are complete: what arrives is kept pending and applied together on done. The
// first done publishes the registration (so a receiver never sees a half-filled window), later
// ones an update when something shown changed, "closed" the unregistration. A handle closed
// before its first done was never shown and publishes nothing. Events after closed are ignored.
//
// Fields: "id" as the caller names it, "title" from the title, "application" the app_id (both
// as valid single-line UTF-8 of at most MAX_TEXT_BYTES, registry/window_text.h), "target" the
// toplevel's own port, "desktop_mask" the one desktop that Wayland gives, "minimized" and
// "active" from the minimized and activated states (the protocol has nothing for urgency), and
// the icon that `icons` finds for the app_id, empty or not. A toplevel without a title goes by
// its app_id.
//
// Threads: not thread-safe; the backend calls every method from its one reader thread. The
// port's sink runs on the thread of whoever sends to it (platform requests), and may still run
// for a send in progress after the ForeignToplevel is gone, so it must not depend on it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backends/registry/listed_window.h"
#include "backends/wayland/registry/icon_finder.h"
#include "core/ports.h"

namespace os::wayland {

// The desktop mask of every toplevel: a Wayland compositor shows the client one desktop.
inline constexpr int64_t ONE_DESKTOP_MASK = 1;

// zwlr_foreign_toplevel_handle_v1's state values that the registry looks at.
inline constexpr uint32_t TOPLEVEL_STATE_MINIMIZED = 1;
inline constexpr uint32_t TOPLEVEL_STATE_ACTIVATED = 2;

class ForeignToplevel {
 public:
  // Opens the toplevel's port, whose messages go to `requests`. Publishes nothing yet.
  ForeignToplevel(const String& id, std::shared_ptr<PortSink> requests, IconFinder icons);
  // Closes the port and withdraws the icon; publishes nothing.
  ~ForeignToplevel();
  ForeignToplevel(const ForeignToplevel&) = delete;
  ForeignToplevel& operator=(const ForeignToplevel&) = delete;

  // The handle's events, with the bytes of its strings and of its state array as they came.
  void Title(std::string_view bytes);
  void AppId(std::string_view bytes);
  // The array's whole 32-bit words are read; a trailing fragment of one is ignored.
  void State(std::span<const uint8_t> bytes);
  // The monitors (outputs' names) the toplevel is on now, after an output_enter or output_leave.
  void Monitors(std::vector<std::string> names);
  void Done();
  void Closed();

  // Publishes the registration again if it reached no monitor before.
  void Reannounce();
  // Looks the icon up again, and publishes it when it changed.
  void IconsChanged();
  // The registration that greets a late monitor with the toplevel as it is now; nothing before
  // its first done.
  std::optional<Message> Greeting();

  // True from the first done until closed: the registry lists the toplevel.
  bool Listed() const { return m_window != nullptr; }
  int Port() const { return m_port; }

 private:
  registry::WindowView View() const;
  // Looks the icon of the shown app_id up, unless it was looked up for it already.
  void FindIcon();

  const String m_id;
  const IconFinder m_icons;
  const int m_port;
  struct States {
    bool minimized = false;
    bool active = false;
  };

  // What the events since the last done said; applied on done.
  std::optional<std::string> m_title, m_appId;
  std::optional<States> m_states;
  std::optional<std::vector<std::string>> m_monitors;
  std::vector<std::string> m_shownMonitors;
  // What the last done applied.
  std::string m_shownTitle, m_shownAppId;
  States m_shownStates;
  // The icon found for m_shownAppId, once m_iconFound: a title changes far more often than the
  // app_id, and the lookup is only worth making again when the app_id or the icons change.
  std::shared_ptr<const IconPixels> m_icon;
  bool m_iconFound = false;
  bool m_closed = false;
  std::unique_ptr<registry::ListedWindow> m_window;
};

}  // namespace os::wayland
