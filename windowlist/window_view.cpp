// WindowView: construction, the row rebuild with its spacers, and activation on a click.
#include "windowlist/window_view.h"

#include "core/message.h"
#include "gui/layout_linear.h"
#include "gui/layout_spacer.h"
#include "gui/layout_view.h"
#include "gui/menu.h"
#include "gui/size_limits.h"
#include "platform/window_requests.h"
#include "windowlist/active_desktop.h"
#include "windowlist/registry_messages.h"
#include "windowlist/window_messages.h"
#include "windowlist/window_view_private.h"

namespace {

// The window list view follows the left and top edges of its parent; the inner layout view follows
// all four, so that it always covers the window list view.
constexpr uint32_t VIEW_RESIZE_MASK = os::CF_FOLLOW_LEFT | os::CF_FOLLOW_TOP;
constexpr uint32_t ROW_RESIZE_MASK = os::CF_FOLLOW_ALL;
constexpr uint32_t VIEW_FLAGS = os::VF_TRANSPARENT | os::VF_FOCUS_ON_CLICK;

// Every row starts from a fresh, empty root node with a border of one pixel all round.
os::HLayoutNode* NewRootNode() {
  auto* pcNode = new os::HLayoutNode("pcRootNode", 1.0f, nullptr, nullptr);
  pcNode->SetBorders(os::Rect(1.0f, 1.0f, 1.0f, 1.0f));
  return pcNode;
}

}  // namespace

WindowView::WindowView()
    : os::View(os::Rect(), "window_view", VIEW_RESIZE_MASK, VIEW_FLAGS),
      m(std::make_unique<_Private>(this)) {
  m->pcRootNode = NewRootNode();
  m->pcRootView =
      new os::LayoutView(GetBounds(), "pcRootView", nullptr, ROW_RESIZE_MASK, VIEW_FLAGS);
  m->pcRootView->SetRoot(m->pcRootNode);
  AddChild(m->pcRootView, false);
}

WindowView::~WindowView() = default;

void WindowView::HandleMessage(os::Message* pcMessage) {
  if (pcMessage->GetCode() == MSG_ACTIVATE_WINDOW) {
    m->_ActivateWindow(pcMessage);
  } else if (pcMessage->GetCode() == MSG_REBUILD_ROW) {
    m->_RebuildWhenDue();
  } else {
    os::View::HandleMessage(pcMessage);
  }
}

os::Point WindowView::GetPreferredSize(bool /*bLargest*/) const {
  return os::Point(os::SIZE_UNLIMITED, os::SIZE_UNLIMITED);
}

void WindowView::TimerTick(int /*nID*/) {
  // The frame is over: the rebuild queues up behind what has arrived meanwhile.
  m->bArranged = false;
  m->_RowChanged();
}

void WindowView::UpdateWindowView() {
  m->_Rebuild();
}

void WindowView::_Private::_CreateNewWindowView() {
  const int nDesktop = active_desktop_number();
  const uint32_t nMask = uint32_t(1) << (nDesktop & 31);

  _DropClosedMenus();
  for (Shown& cShown : cRow) {
    if (cShown.pcDuplicate == nullptr) continue;  // its window went, and its menu with it
    const os::Menu* pcMenu = cShown.pcDuplicate->GetMenu();
    if (pcMenu != nullptr && pcMenu->IsOpen()) _KeepMenuOf(cShown);
  }
  cRow.clear();
  cRowIndex.clear();
  // Installing the new root releases the previous one with its spacers and duplicates, so nothing
  // of the previous row is shown, clicked or kept.
  pcRootNode = NewRootNode();
  pcRootView->SetRoot(pcRootNode);
  for (const std::unique_ptr<WindowButton>& pcMaster : cButtons) {
    if (!pcMaster->GetVisible(nMask)) continue;
    _AddDistance();
    std::unique_ptr<WindowButton> pcDuplicate = pcMaster->Duplicate();
    if (os::LayoutNode* pcNode = pcRootNode->AddChild(pcDuplicate.get(), 1.0f)) {
      cRowIndex[pcMaster.get()] = cRow.size();
      cRow.push_back(Shown{pcMaster.get(), pcDuplicate.release(), pcNode});
    }
  }
  pcRootView->InvalidateLayout();
}

void WindowView::_Private::_AddDistance() {
  auto pcSpacer = std::make_unique<os::HLayoutSpacer>("space", 0.0f, 100000.0f, nullptr, 1.0f);
  pcSpacer->LimitMaxSize(os::Point(10.0f, 1.0f));
  if (pcRootNode->AddChild(pcSpacer.get()) != nullptr) pcSpacer.release();
}

void WindowView::_Private::_ActivateWindow(os::Message* pcMessage) {
  int64_t nPort = 0;
  if (pcMessage->FindInt64(CLICK_FIELD_PORT, &nPort, 0) != os::OK) return;
  os::SendWindowRequest(Low32Signed(nPort), os::WINDOW_REQUEST_RAISE);
}
