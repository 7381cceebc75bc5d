// WindowView::_Private: the window list, the row that shows it and the changes the row has yet to
// follow, shared by the view's source files.
#pragma once

#include <chrono>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "buttons/window_button.h"
#include "windowlist/window_view.h"

namespace os {
class HLayoutNode;
class LayoutNode;
class LayoutView;
class Message;
}  // namespace os

// Masters that may join or leave the row, and buttons of deleted ones, up to which an update finds
// the place of each alone; beyond, one pass over the whole list costs less.
inline constexpr size_t ROW_INCREMENTAL_CHANGES = 16;

class WindowView::_Private {
 public:
  using MasterList = std::list<std::unique_ptr<WindowButton>>;
  using Clock = std::chrono::steady_clock;

  explicit _Private(WindowView* pcView) : pcView(pcView) {}

  // Brings the row up to date with the list and the active desktop (window_view_row.cpp): the
  // buttons of windows that left the row or the desktop go, those of windows new to it come in at
  // their place in list order, each after its spacer, and the row is laid out again; the buttons
  // of windows that changed take their new look. Buttons that stay are kept, with their menus.
  void _UpdateRow();
  // Sends WINDOW_REQUEST_RAISE to the port of a click message.
  void _ActivateWindow(os::Message* pcMessage);

  // What the row has to follow (window_view_row.cpp). A master's look changed (title, icon, state):
  // its button is brought up to date. A master came or changed desktops or monitors: whether the
  // row shows it is worked out again. The desktop changed: the row's whole set of buttons is
  // worked out again.
  void _LookChanged(const WindowButton* pcMaster);
  void _MembershipChanged(const WindowButton* pcMaster);
  void _MembershipChanged();
  // The master is about to be deleted: its button leaves the row at the next update, and nothing
  // here names the master any more.
  void _Forget(const WindowButton* pcMaster);

  // When the row follows (window_view_pace.cpp). The row is out of date: an update is arranged.
  void _RowChanged();
  // An update that was arranged has come up: runs it now, or arranges it again for later.
  void _UpdateWhenDue();
  // Updates the row now and presents it at once.
  void _UpdateNow();
  // Tells the windows where their buttons are now, or, when the row changes within
  // ROW_TARGETS_PACE_US of the last telling, once it has stayed as it is for that long.
  void _PublishTargetsWhenDue();
  // The pace is over: tells the windows what moved meanwhile.
  void _TargetsDue();

  // Masters: appends one under an id, finds the first with an id, removes the first with an id
  // (false when there is none). The index keeps each lookup and removal independent of the list's
  // length, so that n windows leaving cost O(n) in all.
  WindowButton* _Append(std::unique_ptr<WindowButton> pcMaster, const os::String& cID);
  WindowButton* _FindFirst(const os::String& cID) const;
  bool _RemoveFirst(const os::String& cID);

  // Whether the row shows the master on the desktop of mask `nMask`: on that desktop and, when the
  // view keeps to a monitor, on that monitor.
  bool _Shows(const WindowButton* pcMaster, uint32_t nMask) const;
  // The monitors a notification names for its window (none named: every monitor); a change of
  // them is a change of the row's set of buttons.
  void _SetMonitorsOf(const WindowButton* pcMaster, const os::Message& cNotification);

  // Minimize targets (window_view_targets.cpp). Tells every window of the row that this strip
  // stands for where its button is on the screen, when that changed since it was told last, and
  // withdraws the rectangle of every window it told one and stands for no longer. Runs after the
  // row's update, only when buttons may have moved: the row was laid out, a window's monitors
  // changed (bTargetsMoved) or the strip's frame is not the one they were told in.
  void _PublishTargets();
  // Whether a rectangle told may be out of date: buttons may have moved, or the strip did.
  bool _TargetsStale() const;
  // Buttons may have moved: the windows are to be told again.
  void _TargetsMoved();
  // Withdraws the rectangle this view told the master's window, if it told one.
  void _WithdrawTarget(const WindowButton* pcMaster);
  // Withdraws every rectangle this view told (the view goes).
  void _WithdrawTargets();
  // Whether this strip tells the master's window where it is: a window that several strips show
  // (on several monitors, or every window on every strip) is told by the strip of the first
  // monitor its notifications name, and by every strip when they name none.
  bool _StandsFor(const WindowButton* pcMaster) const;

  WindowView* const pcView;
  // The masters, in order of registration; ids need not be unique, lookups take the first match.
  MasterList cButtons;
  // For each id, its masters in list order.
  std::unordered_map<std::string, std::deque<MasterList::iterator>> cByID;
  // The one master that has the focus, if any: a window that gets it takes it from this one.
  WindowButton* pcActive = nullptr;
  // The monitor the row keeps to; empty: every monitor.
  std::string cMonitor;
  // The monitor of the strip, whether or not the row keeps to it; empty: the whole screen's.
  std::string cStripMonitor;
  // For each master whose notifications name monitors, those names.
  std::unordered_map<const WindowButton*, std::vector<std::string>> cMonitorsOf;
  // The inner layout view that shows the row; a child view of the window list view.
  os::LayoutView* pcRootView = nullptr;
  // The root node of the row, kept for the view's life: its children are a spacer and a button
  // node for each button, in list order.
  os::HLayoutNode* pcRootNode = nullptr;

  // A button of the row: the duplicate of its master, and its spacer's and its own layout nodes.
  struct Shown {
    WindowButton* pcDuplicate;
    os::LayoutNode* pcSpacer;
    os::LayoutNode* pcNode;
  };
  // The row's buttons by master. A master leaves this map before it is deleted, so that a new one
  // made at the same address is never taken for it; its button stays in the tree until the update.
  std::unordered_map<const WindowButton*, Shown> cRow;

  // What the row has not followed yet: masters whose look changed and masters that may join or
  // leave the row (they leave both sets before they are deleted), the buttons of deleted masters,
  // and whether the row's whole set of buttons is to be worked out again.
  std::unordered_set<const WindowButton*> cChangedLooks;
  std::unordered_set<const WindowButton*> cMaybeMoved;
  std::vector<Shown> cLeaving;
  bool bMembershipChanged = false;
  // The desktop the row's set of buttons was last worked out for.
  uint32_t nRowMask = 0;

  // The rectangle each master's window was told last, the port it was told at and the strip's
  // port it was told from (kept, since the view may have left its window when it withdraws it).
  struct Target {
    int nPort;
    int nShownBy;
    os::Rect cRect;
  };
  std::unordered_map<const WindowButton*, Target> cTargets;
  // The row was laid out or a window's monitors changed since the rectangles were told, and since
  // the timer that tells them was set.
  bool bTargetsMoved = false;
  bool bMovedSinceArmed = false;
  // The strip's frame when that timer was set.
  os::Rect cArmedFrame;
  // The strip's frame when they were told.
  os::Rect cToldFrame;
  // When the rectangles were last told, whether the timer that tells them is on its way, and
  // since when it has been put off (window_view_pace.cpp).
  Clock::time_point cTargetsTold;
  bool bTargetsArranged = false;
  Clock::time_point cTargetsStale;
  // How many windows the last telling wrote to.
  size_t nTargetsWritten = 0;

  // When the row follows (window_view_pace.cpp).
  bool bStale = false;     // the row does not show the list as it is
  bool bArranged = false;  // a MSG_UPDATE_ROW or the frame timer is on its way
  Clock::time_point cStaleSince;
  Clock::time_point cLastUpdate;

 private:
  // The spacer and the button of a master new to the row, not yet in the tree.
  static Shown _NewShown(WindowButton& cMaster);
  // Works out the row's set of buttons and installs it in the root node: the whole set, or only
  // what the masters in cMaybeMoved and cLeaving change when those are few.
  void _UpdateMembership();
  void _UpdateWholeMembership(uint32_t nMask);
  void _UpdateSomeMembers(uint32_t nMask);
  // The spacer and button nodes of a Shown, in the row's order.
  static void _AddNodes(const Shown& cShown, std::vector<const os::LayoutNode*>* pcNodes);
  // Where a master is in the list (its end when it is not there).
  MasterList::iterator _Where(const WindowButton* pcMaster);
  // The button node after which a master's button goes in the row: that of the nearest master
  // before it in the list that the row shows, or null for the row's front.
  const os::LayoutNode* _NodeBefore(MasterList::iterator iMaster) const;
};
