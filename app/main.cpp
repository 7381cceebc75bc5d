// Tarvo's entry point: run the application until its dock window closes.
#include "app/tarvo_app.h"

int main(int /*argc*/, char** /*argv*/) {
  // The application and its window live until the process ends; the toolkit owns them then.
  TarvoApp* pcApp = new TarvoApp();
  pcApp->Run();
  return 0;
}
