// WindowView::_Private: the window list, the current row and the rebuilds waiting to run, shared
// by the view's source files.
#pragma once

#include <chrono>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "buttons/window_button.h"
#include "windowlist/window_view.h"

namespace os {
class HLayoutNode;
class LayoutNode;
class LayoutView;
class Message;
}  // namespace os

class WindowView::_Private {
 public:
  using MasterList = std::list<std::unique_ptr<WindowButton>>;
  using Clock = std::chrono::steady_clock;

  explicit _Private(WindowView* pcView) : pcView(pcView) {}

  // Replaces the row by spacers and duplicates of the masters on the active desktop. A duplicate
  // whose menu is open is kept out of the old row first (see cMenuKeepers).
  void _CreateNewWindowView();
  // Adds a spacer of 0 to 10 pixels to the current root node.
  void _AddDistance();
  // Sends WINDOW_REQUEST_RAISE to the port of a click message.
  void _ActivateWindow(os::Message* pcMessage);

  // The list changed: the row is out of date and a rebuild is arranged (window_view_rebuild.cpp).
  void _RowChanged();
  // A rebuild that was arranged has come up: runs it now, or arranges it again for later.
  void _RebuildWhenDue();
  // Rebuilds now and presents the new row at once.
  void _Rebuild();

  // Masters: appends one under an id, finds the first with an id, removes the first with an id
  // (false when there is none). The index keeps each lookup and removal independent of the list's
  // length, so that n windows leaving cost O(n) in all.
  WindowButton* _Append(std::unique_ptr<WindowButton> pcMaster, const os::String& cID);
  WindowButton* _FindFirst(const os::String& cID) const;
  bool _RemoveFirst(const os::String& cID);

  // The window of `pcMaster` goes: the menus opened for it close now.
  void _CloseMenusOf(const WindowButton* pcMaster);

  WindowView* const pcView;
  // The masters, in order of registration; ids need not be unique, lookups take the first match.
  MasterList cButtons;
  // For each id, its masters in list order.
  std::unordered_map<std::string, std::deque<MasterList::iterator>> cByID;
  // The inner layout view that shows the row; a child view of the window list view.
  os::LayoutView* pcRootView = nullptr;
  // The root node of the current row; it belongs to pcRootView, which releases it, with its
  // spacers and duplicates, when the next rebuild installs a new one.
  os::HLayoutNode* pcRootNode = nullptr;

  // The buttons of the current row with the masters they were made from (only compared, never
  // followed: a master may be gone) and their layout nodes.
  struct Shown {
    const WindowButton* pcMaster;
    WindowButton* pcDuplicate;
    os::LayoutNode* pcNode;
  };
  std::vector<Shown> cRow;
  // Where each master's duplicate lies in cRow, so that a window leaving finds its button without
  // a walk over the row: n windows leaving cost O(n) in all.
  std::unordered_map<const WindowButton*, size_t> cRowIndex;
  // Duplicates of earlier rows whose menu was open when their row went. They stay, hidden, child
  // views of the window list view, so that the menu stays open and its choice still reaches its
  // window through the duplicate; they go at the first rebuild after the menu has closed, or with
  // their window. At most one menu is open at a time, so this holds one or two.
  struct MenuKeeper {
    const WindowButton* pcMaster;
    WindowButton* pcDuplicate;
  };
  std::vector<MenuKeeper> cMenuKeepers;

  // Deferred rebuilds (window_view_rebuild.cpp).
  bool bStale = false;     // the row does not show the list as it is
  bool bArranged = false;  // a MSG_REBUILD_ROW or the frame timer is on its way
  Clock::time_point cStaleSince;
  Clock::time_point cLastRebuild;

 private:
  // Takes a duplicate of the current row out of it and keeps it hidden with its open menu.
  void _KeepMenuOf(Shown& cShown);
  // Deletes the kept duplicates whose menu has closed.
  void _DropClosedMenus();
};
