// Message codes that the dock window (and, for the monitors, the application) handles.
#pragma once

enum AppWindowMessage : int {
  MSG_MINIMIZE_ALL = 0,      // the desktop button's message: minimize every window
  MSG_WINDOW_EVENT = 1,      // a notification of the window registry
  MSG_MONITORS_CHANGED = 2,  // the display's monitors changed: the strip finds its place again
};
