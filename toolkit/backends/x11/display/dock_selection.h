// DockSelection: the screen's dock role as an ICCCM manager selection named _OS_DOCK_S<screen
// number> (_OS_DOCK_S<screen number>_<monitor> for a program that shows on one monitor), so that a
// second program of this toolkit on a screen finds the first instead of stacking a second strip on
// it.
//
// Claiming, as ICCCM asks of a manager: the owner is a 1x1 input-only window of its own, never
// mapped; the claim's time is a real server timestamp (the PropertyNotify of an empty append to
// that window). A selection that another client owns is taken only with `replace`: then this
// client watches the owner's window, takes the selection, which tells the owner to leave, and
// waits until that window is destroyed (at most HOLDER_LEAVE_WAIT). A new owner announces itself
// with a MANAGER client message on the root window. A claim that another claim of the same moment
// overtook (the selection was not its own, or was taken from it while it waited) waits for its
// holder all the same, since the later claim may wait for it alone, and then counts as replaced
// (TAKEN_MEANWHILE) before it has shown anything.
//
// Leaving: CatchUp, as the program ends, waits (at most WINDOW_MANAGER_CATCH_UP_WAIT) until the
// window manager has handled everything the program sent before: it asks for the frame extents
// of the owner window, which a window manager answers in turn, when it lists that request. A map
// request still waiting in the window manager's queue when the connection closes names a window
// id that the server gives the next client again, and openbox then takes that client's window
// for the dead one's and never shows it.
//
// Losing: a SelectionClear for the owner window runs the claim's `lost` once. The owner window
// goes with the connection, when the program ends, so a replacing program's wait covers the
// whole of the old program's end. Conversion requests are refused: the role has no targets.
//
// Threads: Claim runs on the asking thread, never the reader: it waits for replies, and for the
// events the reader hands over through Handle. Handle runs on the reader and never waits for
// the server.
#pragma once

#include <string>

#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

#include "display/display.h"

namespace os::x11 {

class XConnection;
struct Atoms;

// How long a claim waits for the owner it asked to leave.
inline constexpr std::chrono::seconds HOLDER_LEAVE_WAIT{10};
// How long a program that ends waits for the window manager to catch up; only a window manager
// that hangs makes it pass, and the program ends all the same then.
inline constexpr std::chrono::seconds WINDOW_MANAGER_CATCH_UP_WAIT{5};

class DockSelection {
 public:
  // `monitor`: the one monitor the role is for; empty for the whole screen. Asks for the
  // selection's atom, whose answer a claim takes.
  DockSelection(XConnection& x, const Atoms& atoms, const std::string& monitor = {});
  // Destroys the owner window, which gives up the selection.
  ~DockSelection();
  DockSelection(const DockSelection&) = delete;
  DockSelection& operator=(const DockSelection&) = delete;

  // Display::ClaimDock. A second claim asks nothing of the server: it tells whether the first
  // holds the role still.
  // Throws os::errno_exception (ETIMEDOUT) when the server's timestamp does not arrive.
  DockClaim Claim(bool replace, std::function<void()> lost);
  // As the program ends, while the reader still runs: waits until the window manager has
  // handled what this connection sent so far, when there is a claim's window to ask about and
  // a window manager that answers.
  void CatchUp();
  // Reader thread: takes the events that concern the selection. True when the event was the
  // selection's alone; false for events that others may want too (a window's destruction).
  bool Handle(const xcb_generic_event_t* event);

 private:
  DockClaim TakeOver(xcb_window_t holder, xcb_timestamp_t time, bool replace,
                     std::function<void()> lost);
  // Waits until `done` holds under the lock; false when `wait` passed first.
  bool WaitFor(std::chrono::milliseconds wait, const std::function<bool()>& done);
  void Refuse(const xcb_selection_request_event_t* request);

  XConnection& m_x;
  const Atoms& m_atoms;
  // The selection's atom as asked for at construction; its answer is taken by the first claim.
  const xcb_intern_atom_cookie_t m_selectionName;
  bool m_named = false;
  std::mutex m_lock;
  std::condition_variable m_changed;
  // Under m_lock: the reader reads them while a claim runs.
  xcb_window_t m_window = XCB_WINDOW_NONE;
  xcb_atom_t m_selection = XCB_ATOM_NONE;
  std::optional<xcb_timestamp_t> m_time;
  xcb_window_t m_holder = XCB_WINDOW_NONE;  // the owner asked to leave
  bool m_holderGone = false;
  std::function<void()> m_lost;
  bool m_owned = false;
  bool m_caughtUp = false;  // the window manager answered CatchUp's request
};

}  // namespace os::x11
