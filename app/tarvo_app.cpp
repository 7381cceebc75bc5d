// TarvoApp: start-up of the one dock window.
#include "app/tarvo_app.h"

#include "app/app_window.h"

AppWindow* TarvoApp::m_AppWindow = nullptr;

TarvoApp::TarvoApp() : os::Application("application/x-Tarvo") {
  AppWindow* pcWindow = new AppWindow();
  // Published before Show, so that everything the window's loop runs can reach it.
  m_AppWindow = pcWindow;
  pcWindow->Show(true);
  pcWindow->MakeFocus(true);
}

// The window is the toolkit's after the loop ends: it is not deleted here.
TarvoApp::~TarvoApp() = default;

AppWindow* TarvoApp::GetAppWindow() {
  return m_AppWindow;
}
