// WindowView: when the row is rebuilt after changes of the list, and the menus that outlive it.
#include "core/looper.h"
#include "gui/layout_node.h"
#include "gui/layout_view.h"
#include "gui/menu.h"
#include "gui/window.h"
#include "windowlist/window_messages.h"
#include "windowlist/window_view_private.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration Frame() {
  return std::chrono::microseconds(ROW_FRAME_US);
}

}  // namespace

void WindowView::_Private::_RowChanged() {
  if (!bStale) {
    bStale = true;
    cStaleSince = Clock::now();
  }
  if (bArranged) return;
  os::Looper* pcLooper = pcView->GetLooper();
  // Nobody would come back for a rebuild arranged outside the loop: it runs now.
  if (pcLooper == nullptr || !pcLooper->IsLoopThread()) return _Rebuild();
  bArranged = true;
  const Clock::duration cWait = cLastRebuild + Frame() - Clock::now();
  if (cWait > Clock::duration::zero()) {
    // Changes keep coming within a frame of the last rebuild: the next waits for the frame's end.
    const int64_t nWaitUs = std::chrono::duration_cast<std::chrono::microseconds>(cWait).count();
    pcLooper->AddTimer(pcView, ROW_FRAME_TIMER, nWaitUs + 1, true);
  } else {
    // Behind whatever is queued now: the rest of a burst is applied before the row is built.
    pcLooper->PostMessage(MSG_REBUILD_ROW, pcView);
  }
}

void WindowView::_Private::_RebuildWhenDue() {
  bArranged = false;
  if (!bStale) return;
  os::Looper* pcLooper = pcView->GetLooper();
  const os::Window* pcWindow = pcView->GetWindow();
  const os::View* pcGrab = pcWindow != nullptr ? pcWindow->GetMouseGrab() : nullptr;
  if (pcLooper != nullptr && pcGrab != nullptr && pcGrab->GetParent() == pcRootView) {
    // A row button is held down: its release must find it, so the row waits, a frame at a time,
    // until the click is over.
    bArranged = true;
    pcLooper->AddTimer(pcView, ROW_FRAME_TIMER, ROW_FRAME_US);
    return;
  }
  const bool bMoreQueued = pcLooper != nullptr && pcLooper->HasQueuedMessages();
  if (bMoreQueued && Clock::now() - cStaleSince < Frame()) {
    // More may change the list again: wait behind it, but not past a frame.
    bArranged = true;
    pcLooper->PostMessage(MSG_REBUILD_ROW, pcView);
    return;
  }
  _Rebuild();
}

void WindowView::_Private::_Rebuild() {
  _CreateNewWindowView();
  bStale = false;
  cLastRebuild = Clock::now();
  // Present the new row now: under a stream of messages the window would otherwise paint only
  // once they stop, and a click must meet the row that is on the screen.
  if (os::Window* pcWindow = pcView->GetWindow()) pcWindow->Flush();
}

void WindowView::_Private::_KeepMenuOf(Shown& cShown) {
  WindowButton* pcDuplicate = cShown.pcDuplicate;
  // Out of the layout tree first, so that installing the next root does not delete it.
  delete cShown.pcNode;
  cShown.pcNode = nullptr;
  pcDuplicate->Show(false);
  pcView->AddChild(pcDuplicate, false);
  cMenuKeepers.push_back(MenuKeeper{cShown.pcMaster, pcDuplicate});
}

void WindowView::_Private::_DropClosedMenus() {
  std::erase_if(cMenuKeepers, [](const MenuKeeper& cKeeper) {
    const os::Menu* pcMenu = cKeeper.pcDuplicate->GetMenu();
    if (pcMenu != nullptr && pcMenu->IsOpen()) return false;
    delete cKeeper.pcDuplicate;
    return true;
  });
}

void WindowView::_Private::_CloseMenusOf(const WindowButton* pcMaster) {
  std::erase_if(cMenuKeepers, [pcMaster](const MenuKeeper& cKeeper) {
    if (cKeeper.pcMaster != pcMaster) return false;
    delete cKeeper.pcDuplicate;  // closes its menu
    return true;
  });
  const auto iShown = cRowIndex.find(pcMaster);
  if (iShown == cRowIndex.end()) return;
  Shown& cShown = cRow[iShown->second];
  cRowIndex.erase(iShown);
  // The master goes now; its duplicate stays drawn until the rebuild, but no longer names it.
  cShown.pcMaster = nullptr;
  const os::Menu* pcMenu = cShown.pcDuplicate->GetMenu();
  if (pcMenu != nullptr && pcMenu->IsOpen()) {
    _KeepMenuOf(cShown);
    WindowButton* pcDuplicate = cMenuKeepers.back().pcDuplicate;
    cMenuKeepers.pop_back();
    delete pcDuplicate;
    cShown.pcDuplicate = nullptr;
  }
}
