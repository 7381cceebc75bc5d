// AppWindow: the dock strip along the bottom of the active desktop's screen.
#pragma once

#include "gui/window.h"

namespace os {
class Message;
}

class AppWindow : public os::Window {
 public:
  // Builds the view tree (background, desktop button, separator, window list), places the strip
  // and subscribes to the window registry. The window is shown by the application.
  AppWindow();
  ~AppWindow() override;

  void HandleMessage(os::Message* pcMessage) override;
  // Posts a quit request to the application and agrees to close.
  bool OkToQuit() override;
  // Both arguments are ignored: the fresh desktop handle says where the strip goes.
  void DesktopActivated(int nDesktop, bool bActive) override;

  // The number of the desktop the window's desktop handle designates.
  int GetDesktop();

 private:
  class _Private;
  _Private* m;
};
