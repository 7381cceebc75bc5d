// WindowView: the minimize targets — each window of the row told where its button is.
#include "core/post_batch.h"
#include "gui/window.h"
#include "platform/window_requests.h"
#include "windowlist/window_view_private.h"

// An empty cStripMonitor claims every window, and so does a window with no known monitors.
// Otherwise only the first monitor counts: a window on A and B is told by the strip on A, not the
// one on B. front() needs a non-empty list, so _SetMonitorsOf erases an entry rather than store an
// empty one.
bool WindowView::_Private::_StandsFor(const WindowButton* pcMaster) const {
  if (cStripMonitor.empty()) return true;
  const auto iMonitors = cMonitorsOf.find(pcMaster);
  return iMonitors == cMonitorsOf.end() || iMonitors->second.front() == cStripMonitor;
}

bool WindowView::_Private::_TargetsStale() const {
  if (bTargetsMoved) return true;
  // A strip that moved or changed size moves every button on the screen.
  const os::Window* pcWindow = pcView->GetWindow();
  return (pcWindow != nullptr ? pcWindow->GetFrame() : os::Rect()) != cToldFrame;
}

void WindowView::_Private::_TargetsMoved() {
  bTargetsMoved = true;
  bMovedSinceArmed = true;
}

// Sends only differences from cTargets. If the middle of three buttons leaves the row and only the
// third shifts, the first is skipped, the third gets its new rectangle and the middle one an empty
// one: nTargetsWritten is 2.
void WindowView::_Private::_PublishTargets() {
  // The requests of one update go out together: the windows are told in one write to the server.
  const os::PostBatch cBatch;
  if (!_TargetsStale()) return;
  const os::Window* pcWindow = pcView->GetWindow();
  const os::Rect cFrame = pcWindow != nullptr ? pcWindow->GetFrame() : os::Rect();
  bTargetsMoved = false;
  cToldFrame = cFrame;
  const int nShownBy = pcWindow != nullptr ? pcWindow->GetPort() : os::NO_WINDOW_PORT;
  std::unordered_map<const WindowButton*, Target> cNext;
  nTargetsWritten = 0;
  for (const auto& [pcMaster, cShown] : cRow) {
    if (!_StandsFor(pcMaster)) continue;
    const WindowButton* pcButton = cShown.pcDuplicate;
    const Target cTarget{pcMaster->GetMsgPort(), nShownBy,
                         pcButton->ConvertToScreen(pcButton->GetBounds())};
    const auto iTold = cTargets.find(pcMaster);
    if (iTold == cTargets.end() || iTold->second.cRect != cTarget.cRect) {
      os::SendWindowIconGeometry(cTarget.nPort, nShownBy, cTarget.cRect);
      ++nTargetsWritten;
    }
    cNext.emplace(pcMaster, cTarget);
  }
  for (const auto& [pcMaster, cTarget] : cTargets) {
    if (!cNext.contains(pcMaster)) {
      // Withdrawn with the ports it was told under, as the strip's own port may differ by now.
      os::SendWindowIconGeometry(cTarget.nPort, cTarget.nShownBy, os::Rect());
      ++nTargetsWritten;
    }
  }
  cTargets = std::move(cNext);
}

// _Forget calls this before the master is deleted, so cTargets keeps no dangling key.
void WindowView::_Private::_WithdrawTarget(const WindowButton* pcMaster) {
  const auto iTold = cTargets.find(pcMaster);
  if (iTold == cTargets.end()) return;
  os::SendWindowIconGeometry(iTold->second.nPort, iTold->second.nShownBy, os::Rect());
  cTargets.erase(iTold);
}

void WindowView::_Private::_WithdrawTargets() {
  while (!cTargets.empty()) _WithdrawTarget(cTargets.begin()->first);
}
