// WindowView: the row follows the list in place — buttons come and go one by one, and a changed
// window repaints its own button.
#include <algorithm>
#include <iterator>

#include "gui/layout_linear.h"
#include "gui/layout_spacer.h"
#include "gui/layout_view.h"
#include "windowlist/active_desktop.h"
#include "windowlist/window_messages.h"
#include "windowlist/window_view_private.h"

void WindowView::_Private::_LookChanged(const WindowButton* pcMaster) {
  cChangedLooks.insert(pcMaster);
}

void WindowView::_Private::_MembershipChanged(const WindowButton* pcMaster) {
  cMaybeMoved.insert(pcMaster);
}

void WindowView::_Private::_MembershipChanged() {
  bMembershipChanged = true;
}

void WindowView::_Private::_Forget(const WindowButton* pcMaster) {
  cChangedLooks.erase(pcMaster);
  cMaybeMoved.erase(pcMaster);
  if (pcActive == pcMaster) pcActive = nullptr;
  _WithdrawTarget(pcMaster);
  // Its button stays in the tree, drawn and clickable, until the row is updated, which lets it go.
  const auto iShown = cRow.find(pcMaster);
  if (iShown == cRow.end()) return;
  cLeaving.push_back(iShown->second);
  cRow.erase(iShown);
}

void WindowView::_Private::_UpdateRow() {
  _UpdateMembership();
  for (const WindowButton* pcMaster : cChangedLooks) {
    const auto iShown = cRow.find(pcMaster);
    if (iShown != cRow.end()) iShown->second.pcDuplicate->UpdateFrom(*pcMaster);
  }
  cChangedLooks.clear();
}

WindowView::_Private::Shown WindowView::_Private::_NewShown(WindowButton& cMaster) {
  // Each spacer is a gap of 0 to 10 pixels in front of its button.
  auto* pcSpacer = new os::HLayoutSpacer("space", 0.0f, 100000.0f, nullptr, 1.0f);
  pcSpacer->LimitMaxSize(os::Point(10.0f, 1.0f));
  WindowButton* pcDuplicate = cMaster.Duplicate().release();
  auto* pcNode = new os::LayoutNode(pcDuplicate->GetName(), 1.0f, nullptr, pcDuplicate);
  return Shown{pcDuplicate, pcSpacer, pcNode};
}

void WindowView::_Private::_AddNodes(const Shown& cShown,
                                     std::vector<const os::LayoutNode*>* pcNodes) {
  pcNodes->push_back(cShown.pcSpacer);
  pcNodes->push_back(cShown.pcNode);
}

void WindowView::_Private::_UpdateMembership() {
  const uint32_t nMask = uint32_t(1) << (active_desktop_number() & 31);
  // A few windows that came, went or moved cost a look at each and a place found for those that
  // join; beyond that, one pass over the whole list costs less.
  const size_t nChanges = cMaybeMoved.size() + cLeaving.size();
  if (bMembershipChanged || nMask != nRowMask || nChanges > ROW_INCREMENTAL_CHANGES) {
    _UpdateWholeMembership(nMask);
  } else if (nChanges > 0) {
    _UpdateSomeMembers(nMask);
  }
}

void WindowView::_Private::_UpdateSomeMembers(uint32_t nMask) {
  // Buttons may move, and which strip tells a window where it is may change with its monitors
  // even when its button stays.
  _TargetsMoved();
  std::vector<const os::LayoutNode*> cGone;
  for (const Shown& cShown : cLeaving) _AddNodes(cShown, &cGone);
  cLeaving.clear();
  std::vector<const WindowButton*> cJoining;
  for (const WindowButton* pcMaster : cMaybeMoved) {
    const auto iShown = cRow.find(pcMaster);
    const bool bShows = _Shows(pcMaster, nMask);
    if (iShown != cRow.end() && !bShows) {
      _AddNodes(iShown->second, &cGone);
      cRow.erase(iShown);
    } else if (iShown == cRow.end() && bShows) {
      cJoining.push_back(pcMaster);
    }
  }
  cMaybeMoved.clear();
  if (cGone.empty() && cJoining.empty()) return;
  if (!cGone.empty()) pcRootNode->DeleteChildren(cGone);
  // Each goes right after the nearest button before it in the list, whatever the order they are
  // taken in: what lies between the two in the list is not in the row.
  for (const WindowButton* pcJoining : cJoining) {
    const MasterList::iterator iMaster = _Where(pcJoining);
    if (iMaster == cButtons.end()) continue;
    const Shown cShown = _NewShown(**iMaster);
    if (!pcRootNode->InsertChildren(_NodeBefore(iMaster), {cShown.pcSpacer, cShown.pcNode})) {
      // Nodes made here are always taken; should the tree ever refuse them, the row goes without.
      delete cShown.pcSpacer;
      delete cShown.pcNode;
      delete cShown.pcDuplicate;
      continue;
    }
    cRow.emplace(pcJoining, cShown);
  }
  pcRootView->InvalidateLayout();
}

WindowView::_Private::MasterList::iterator WindowView::_Private::_Where(
    const WindowButton* pcMaster) {
  const auto iEntry = cByID.find(pcMaster->GetID().str());
  if (iEntry == cByID.end()) return cButtons.end();
  for (const MasterList::iterator i : iEntry->second) {
    if (i->get() == pcMaster) return i;
  }
  return cButtons.end();
}

const os::LayoutNode* WindowView::_Private::_NodeBefore(MasterList::iterator iMaster) const {
  for (auto i = std::make_reverse_iterator(iMaster); i != cButtons.rend(); ++i) {
    const auto iShown = cRow.find(i->get());
    if (iShown != cRow.end()) return iShown->second.pcNode;
  }
  return nullptr;
}

void WindowView::_Private::_UpdateWholeMembership(uint32_t nMask) {
  bMembershipChanged = false;
  nRowMask = nMask;
  cMaybeMoved.clear();
  // Buttons of deleted masters are not listed below, so SetChildren deletes them.
  cLeaving.clear();
  // One pass over the list in its order: buttons that stay keep their nodes, new ones are made.
  // Whatever the root node holds besides is deleted by SetChildren, buttons with their menus.
  std::unordered_map<const WindowButton*, Shown> cNext;
  std::vector<os::LayoutNode*> cChildren;
  std::vector<Shown> cNew;
  for (const std::unique_ptr<WindowButton>& pcMaster : cButtons) {
    if (!_Shows(pcMaster.get(), nMask)) continue;
    const auto iShown = cRow.find(pcMaster.get());
    Shown cShown{};
    if (iShown != cRow.end()) {
      cShown = iShown->second;
    } else {
      cShown = _NewShown(*pcMaster);
      cNew.push_back(cShown);
    }
    cNext.emplace(pcMaster.get(), cShown);
    cChildren.push_back(cShown.pcSpacer);
    cChildren.push_back(cShown.pcNode);
  }
  // Nothing came and nothing went (a desktop switch between desktops that show the same windows):
  // the row stays as it is, unlaid and unpainted.
  if (cNew.empty() && cChildren.size() == pcRootNode->GetChildList().size()) {
    cRow = std::move(cNext);
    return;
  }
  if (!pcRootNode->SetChildren(cChildren)) {
    // Nodes made here are always taken; should the tree ever refuse them, the row stays as it is.
    for (const Shown& cShown : cNew) {
      delete cShown.pcSpacer;
      delete cShown.pcNode;
      delete cShown.pcDuplicate;
    }
    return;
  }
  cRow = std::move(cNext);
  pcRootView->InvalidateLayout();
  _TargetsMoved();
}
