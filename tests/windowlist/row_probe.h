// Reading the row that a WindowView shows, for tests.
#pragma once

#include <string>
#include <vector>

#include "buttons/window_button.h"
#include "gui/layout_view.h"
#include "windowlist/window_view.h"

// The inner layout view that holds the row; null when the window list view holds anything but it
// and hidden window buttons (those that keep a menu open).
os::LayoutView* RowView(const WindowView& cView);

// The row's root node children in order: null for a spacer, the button otherwise. Fails the
// running test when a child is neither a spacer nor a window button, or when the layout view holds
// any view that is not one of the row's buttons.
std::vector<WindowButton*> RowButtons(const WindowView& cView);

// The row as text: "_" for each spacer, "id:label" for each button with "*" after a minimized one,
// "+" after an active one and "!" after an urgent one, separated by spaces, e.g. "_ a:A+ _ b:B*!".
std::string DescribeRow(const WindowView& cView);
