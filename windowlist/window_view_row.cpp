// WindowView: the row follows the list in place — buttons come and go one by one, and a changed
// window repaints its own button.
#include "gui/layout_linear.h"
#include "gui/layout_spacer.h"
#include "gui/layout_view.h"
#include "windowlist/active_desktop.h"
#include "windowlist/window_view_private.h"

void WindowView::_Private::_LookChanged(const WindowButton* pcMaster) {
  cChangedLooks.insert(pcMaster);
}

void WindowView::_Private::_MembershipChanged() {
  bMembershipChanged = true;
}

void WindowView::_Private::_Forget(const WindowButton* pcMaster) {
  cChangedLooks.erase(pcMaster);
  if (pcActive == pcMaster) pcActive = nullptr;
  _WithdrawTarget(pcMaster);
  // Its button stays in the tree, drawn and clickable, until the row is updated, which finds no
  // master for it and lets it go.
  if (cRow.erase(pcMaster) != 0) bMembershipChanged = true;
}

void WindowView::_Private::_UpdateRow() {
  if (bMembershipChanged) _UpdateMembership();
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

void WindowView::_Private::_UpdateMembership() {
  bMembershipChanged = false;
  const uint32_t nMask = uint32_t(1) << (active_desktop_number() & 31);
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
  bTargetsMoved = true;
}
