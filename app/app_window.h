// AppWindow: the dock strip along the bottom of one monitor of the active desktop's screen, or of
// the whole screen.
#pragma once

#include "core/os_string.h"
#include "gui/window.h"

namespace os {
class Message;
}

class AppWindow : public os::Window {
 public:
  // Builds the view tree (background, desktop button, separator, window list), places the strip
  // and subscribes to the window registry. The window is shown by the application.
  AppWindow();
  // The strip of one monitor (display/monitor.h's name): along its bottom edge, listing the
  // windows on it, or every window of the desktop with `bAllWindows`.
  AppWindow(const os::String& cMonitor, bool bAllWindows);
  ~AppWindow() override;

  void HandleMessage(os::Message* pcMessage) override;
  // Posts a quit request to the application and agrees to close.
  bool OkToQuit() override;
  // Both arguments are ignored: the fresh desktop handle says where the strip goes.
  void DesktopActivated(int nDesktop, bool bActive) override;
  // The desktop button takes the finer picture of its icon for the new scale.
  void ScaleChanged(double fScale) override;

  // The number of the desktop the window's desktop handle designates.
  int GetDesktop();
  // The monitor the strip belongs to; empty for the whole screen's.
  const os::String& GetMonitor() const;

 private:
  class _Private;
  _Private* m;
};
