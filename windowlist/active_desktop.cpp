// The active desktop as the dock window knows it: the window list's one way up to the application
// layer. Every other tie of the window list runs downwards.
#include "windowlist/active_desktop.h"

#include "app/app_window.h"
#include "app/tarvo_app.h"

int active_desktop_number() {
  return TarvoApp::GetAppWindow()->GetDesktop();
}
