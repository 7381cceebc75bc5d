// WindowView::_Private: the window list and the current row, shared by the view's source files.
#pragma once

#include <memory>
#include <vector>

#include "buttons/window_button.h"
#include "windowlist/window_view.h"

namespace os {
class HLayoutNode;
class LayoutView;
class Message;
}  // namespace os

class WindowView::_Private {
 public:
  // Replaces the row by spacers and duplicates of the masters on the active desktop.
  void _CreateNewWindowView();
  // Adds a spacer of 0 to 10 pixels to the current root node.
  void _AddDistance();
  // Sends os::WINDOW_REQUEST_RAISE to the port of a click message.
  void _ActivateWindow(os::Message* pcMessage);

  // The masters, in order of registration; ids need not be unique, lookups take the first match.
  std::vector<std::unique_ptr<WindowButton>> cButtons;
  // The inner layout view that shows the row; a child view of the window list view.
  os::LayoutView* pcRootView = nullptr;
  // The root node of the current row; it belongs to pcRootView, which releases it, with its
  // spacers and duplicates, when the next rebuild installs a new one.
  os::HLayoutNode* pcRootNode = nullptr;
};
