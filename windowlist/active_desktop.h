// The number of the desktop that the dock currently shows, as the window list asks for it.
#pragma once

// The dock window's active desktop (AppWindow::GetDesktop). Only called on the dock window's loop,
// after start-up has published the window. Tests link a definition of their own in its place.
int active_desktop_number();
