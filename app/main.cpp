// Tarvo's entry point: run the application until its dock window closes.
#include "app/tarvo_app.h"
#include "display/display.h"

int main(int /*argc*/, char** /*argv*/) {
  // Where a user without a desktop gets one: said when no display is named at all.
  os::set_missing_display_hint("scripts/run starts a virtual demo desktop");
  // The application and its window live until the process ends; the toolkit owns them then.
  TarvoApp* pcApp = new TarvoApp();
  pcApp->Run();
  return 0;
}
