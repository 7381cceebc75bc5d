// WindowView: when the row follows changes of the list — at once after a quiet frame, at most once
// a frame while they keep coming.
#include <algorithm>

#include "core/looper.h"
#include "gui/layout_view.h"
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
  // Nobody would come back for an update arranged outside the loop: it runs now.
  if (pcLooper == nullptr || !pcLooper->IsLoopThread()) return _UpdateNow();
  bArranged = true;
  const Clock::duration cWait = cLastUpdate + Frame() - Clock::now();
  if (cWait > Clock::duration::zero()) {
    // Changes keep coming within a frame of the last update: the next waits for the frame's end.
    const int64_t nWaitUs = std::chrono::duration_cast<std::chrono::microseconds>(cWait).count();
    pcLooper->AddTimer(pcView, ROW_FRAME_TIMER, nWaitUs + 1, true);
  } else {
    // Behind whatever is queued now: the rest of a burst is applied before the row follows.
    pcLooper->PostMessage(MSG_UPDATE_ROW, pcView);
  }
}

void WindowView::_Private::_UpdateWhenDue() {
  bArranged = false;
  if (!bStale) return;
  os::Looper* pcLooper = pcView->GetLooper();
  const os::Window* pcWindow = pcView->GetWindow();
  const os::View* pcGrab = pcWindow != nullptr ? pcWindow->GetMouseGrab() : nullptr;
  if (pcLooper != nullptr && pcGrab != nullptr && pcGrab->GetParent() == pcRootView) {
    // A row button is held down: its release must find it where it was, so the row waits, a frame
    // at a time, until the click is over.
    bArranged = true;
    pcLooper->AddTimer(pcView, ROW_FRAME_TIMER, ROW_FRAME_US);
    return;
  }
  const bool bMoreQueued = pcLooper != nullptr && pcLooper->HasQueuedMessages();
  if (bMoreQueued && Clock::now() - cStaleSince < Frame()) {
    // More may change the list again: wait behind it, but not past a frame.
    bArranged = true;
    pcLooper->PostMessage(MSG_UPDATE_ROW, pcView);
    return;
  }
  _UpdateNow();
}

void WindowView::_Private::_PublishTargetsWhenDue() {
  if (!_TargetsStale()) return;
  os::Looper* pcLooper = pcView->GetLooper();
  const Clock::time_point cNow = Clock::now();
  const Clock::duration cPace = std::chrono::microseconds(ROW_TARGETS_PACE_US);
  const os::Window* pcWindow = pcView->GetWindow();
  const os::Rect cFrame = pcWindow != nullptr ? pcWindow->GetFrame() : os::Rect();
  // Only a move puts the telling off again. An update that moved nothing (a title, the focus)
  // leaves the timer as it was set: a window manager that keeps moving the focus would otherwise
  // keep the windows untold, and a sync waiting, for as long as it goes on.
  if (bTargetsArranged && !bMovedSinceArmed && cFrame == cArmedFrame) return;
  const bool bQuiet = !bTargetsArranged && cNow - cTargetsTold >= cPace;
  if (pcLooper == nullptr || !pcLooper->IsLoopThread() || bQuiet) return _TargetsDue();
  if (cRow.empty() && cTargets.empty()) {
    // No button left and no window told (the last ones went): nothing to wait for.
    if (bTargetsArranged) pcLooper->RemoveTimer(pcView, ROW_TARGETS_TIMER);
    return _TargetsDue();
  }
  // The row changes again within a pace: the windows are told once it has stayed as it is for a
  // pace, or, should it go on changing, ROW_TARGETS_LONGEST_US after the first change they were
  // not told, or later by ROW_TARGETS_US_PER_WRITE for each window the last telling wrote. The
  // timer counts as work put off, so a sync waits for it.
  if (!bTargetsArranged) cTargetsStale = cNow;
  bTargetsArranged = true;
  bMovedSinceArmed = false;
  cArmedFrame = cFrame;
  const int64_t nLongestUs =
      std::max(ROW_TARGETS_LONGEST_US, ROW_TARGETS_US_PER_WRITE * int64_t(nTargetsWritten));
  const Clock::time_point cDue =
      std::min(cNow + cPace, cTargetsStale + std::chrono::microseconds(nLongestUs));
  const int64_t nWaitUs =
      std::chrono::duration_cast<std::chrono::microseconds>(cDue - cNow).count();
  pcLooper->AddTimer(pcView, ROW_TARGETS_TIMER, nWaitUs + 1, true);
}

void WindowView::_Private::_TargetsDue() {
  bTargetsArranged = false;
  if (!_TargetsStale()) return;
  cTargetsTold = Clock::now();
  _PublishTargets();
}

void WindowView::_Private::_UpdateNow() {
  _UpdateRow();
  _PublishTargetsWhenDue();
  bStale = false;
  cLastUpdate = Clock::now();
  // Present the row now: under a stream of messages the window would otherwise paint only once
  // they stop, and a click must meet the row that is on the screen.
  if (os::Window* pcWindow = pcView->GetWindow()) pcWindow->Flush();
}
