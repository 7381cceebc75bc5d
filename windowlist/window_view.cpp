// WindowView: construction, desktop switches and activation on a click.
#include "windowlist/window_view.h"

#include <algorithm>

#include "core/message.h"
#include "gui/layout_linear.h"
#include "gui/layout_view.h"
#include "gui/size_limits.h"
#include "platform/window_requests.h"
#include "windowlist/registry_messages.h"
#include "windowlist/window_messages.h"
#include "windowlist/window_view_private.h"

namespace {

// The window list view follows the left and top edges of its parent; the inner layout view follows
// all four, so that it always covers the window list view.
constexpr uint32_t VIEW_RESIZE_MASK = os::CF_FOLLOW_LEFT | os::CF_FOLLOW_TOP;
constexpr uint32_t ROW_RESIZE_MASK = os::CF_FOLLOW_ALL;
constexpr uint32_t VIEW_FLAGS = os::VF_TRANSPARENT | os::VF_FOCUS_ON_CLICK;

// The row's root node: empty at first, with a border of one pixel all round.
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

WindowView::~WindowView() {
  m->_WithdrawTargets();
}

void WindowView::HandleMessage(os::Message* pcMessage) {
  if (pcMessage->GetCode() == MSG_ACTIVATE_WINDOW) {
    m->_ActivateWindow(pcMessage);
  } else if (pcMessage->GetCode() == MSG_UPDATE_ROW) {
    m->_UpdateWhenDue();
  } else {
    os::View::HandleMessage(pcMessage);
  }
}

os::Point WindowView::GetPreferredSize(bool /*bLargest*/) const {
  return os::Point(os::SIZE_UNLIMITED, os::SIZE_UNLIMITED);
}

void WindowView::TimerTick(int nID) {
  if (nID == ROW_TARGETS_TIMER) return m->_TargetsDue();
  // The frame is over: the update queues up behind what has arrived meanwhile.
  m->bArranged = false;
  m->_RowChanged();
}

void WindowView::UpdateWindowView() {
  m->_MembershipChanged();
  m->_UpdateNow();
}

void WindowView::SetMonitor(const os::String& cName, bool bAllWindows) {
  m->cStripMonitor = cName.str();
  m->cMonitor = bAllWindows ? std::string() : cName.str();
}

bool WindowView::_Private::_Shows(const WindowButton* pcMaster, uint32_t nMask) const {
  if (!pcMaster->GetVisible(nMask)) return false;
  if (cMonitor.empty()) return true;
  auto iMonitors = cMonitorsOf.find(pcMaster);
  if (iMonitors == cMonitorsOf.end()) return true;
  return std::find(iMonitors->second.begin(), iMonitors->second.end(), cMonitor) !=
         iMonitors->second.end();
}

void WindowView::_Private::_ActivateWindow(os::Message* pcMessage) {
  int64_t nPort = 0;
  if (pcMessage->FindInt64(CLICK_FIELD_PORT, &nPort, 0) != os::OK) return;
  os::SendWindowRequest(Low32Signed(nPort), os::WINDOW_REQUEST_RAISE);
}
