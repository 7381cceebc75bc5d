// Message codes that the dock window handles.
#pragma once

enum AppWindowMessage : int {
  MSG_MINIMIZE_ALL = 0,  // the desktop button's message: minimize every window
  MSG_WINDOW_EVENT = 1,  // a notification of the window registry
};
