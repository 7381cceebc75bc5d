// TarvoApp: the application object; it creates, publishes, shows and focuses the dock window.
#pragma once

#include "core/application.h"

class AppWindow;

class TarvoApp : public os::Application {
 public:
  TarvoApp();
  ~TarvoApp() override;

  // The dock window; set once by the constructor before the window is shown, never reset.
  static AppWindow* GetAppWindow();

 private:
  static AppWindow* m_AppWindow;
};
