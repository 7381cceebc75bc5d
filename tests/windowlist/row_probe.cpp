// Reading the row that a WindowView shows, for tests.
#include "tests/windowlist/row_probe.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gui/layout_spacer.h"
#include "platform/window_notification.h"

// Reduces the view tree under a window list view to values that tests can compare. RowView finds
// the single layout view and gives null for a second one, a visible button beside it or a view of
// another kind. RowButtons walks the root node's children on top of that and reports structural
// errors as test failures, and DescribeRow turns its list into text.
os::LayoutView* RowView(const WindowView& cView) {
  // Besides the row's layout view, the window list view holds only hidden buttons that keep an
  // open menu.
  os::LayoutView* pcRowView = nullptr;
  for (os::View* pcChild : cView.GetChildren()) {
    if (auto* pcLayout = dynamic_cast<os::LayoutView*>(pcChild)) {
      if (pcRowView != nullptr) return nullptr;
      pcRowView = pcLayout;
    } else if (dynamic_cast<WindowButton*>(pcChild) == nullptr || pcChild->IsVisible()) {
      return nullptr;
    }
  }
  return pcRowView;
}

std::vector<WindowButton*> RowButtons(const WindowView& cView) {
  std::vector<WindowButton*> cRow;
  os::LayoutView* pcRowView = RowView(cView);
  EXPECT_NE(pcRowView, nullptr) << "the window list view holds exactly one layout view";
  // EXPECT_NE does not end the function, so a null view must leave here; a view without a root
  // gives an empty row and no failure.
  if (pcRowView == nullptr || pcRowView->GetRoot() == nullptr) return cRow;
  size_t nButtons = 0;
  for (const auto& pcNode : pcRowView->GetRoot()->GetChildList()) {
    if (pcNode->GetView() == nullptr) {
      EXPECT_NE(dynamic_cast<os::LayoutSpacer*>(pcNode.get()), nullptr) << "a child without view";
      cRow.push_back(nullptr);
      continue;
    }
    auto* pcButton = dynamic_cast<WindowButton*>(pcNode->GetView());
    EXPECT_NE(pcButton, nullptr) << "a row view that is not a window button";
    // After a failed cast this stores null, which DescribeRow prints as "_" like a spacer.
    cRow.push_back(pcButton);
    ++nButtons;
    const auto& cChildren = pcRowView->GetChildren();
    EXPECT_NE(std::find(cChildren.begin(), cChildren.end(), pcButton), cChildren.end())
        << "a row button that is not shown by the layout view";
  }
  // Each counted button was looked up among the children, so a larger child count means a view
  // outside the row.
  EXPECT_EQ(pcRowView->GetChildren().size(), nButtons) << "views left over from earlier rows";
  return cRow;
}

std::string DescribeRow(const WindowView& cView) {
  std::string cText;
  for (WindowButton* pcButton : RowButtons(cView)) {
    if (!cText.empty()) cText += ' ';
    if (pcButton == nullptr) {
      cText += '_';
      continue;
    }
    cText += pcButton->GetID().str() + ":" + pcButton->GetLabel().str();
    // The marks follow in fixed order: a minimized, urgent "b" that refuses closing reads
    // "b:B*!-c".
    if (pcButton->GetMinimized()) cText += '*';
    if (pcButton->GetActive()) cText += '+';
    if (pcButton->GetUrgent()) cText += '!';
    // What the window refuses: "-m" minimizing, "-c" closing.
    if (!(pcButton->GetAllowedActions() & os::WINDOW_ACTION_MINIMIZE)) cText += "-m";
    if (!(pcButton->GetAllowedActions() & os::WINDOW_ACTION_CLOSE)) cText += "-c";
  }
  return cText;
}
