// TarvoApp: the application object; it creates, publishes, shows and focuses the dock windows,
// one strip for each monitor (or for the one monitor it is kept to), and makes and takes away
// strips as monitors come and go.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/application.h"

class AppWindow;

// Which strips Tarvo shows (the command line's --output and --all-windows).
struct StripChoice {
  std::string output;       // the one monitor to show on; empty: every monitor
  bool allWindows = false;  // every strip lists every window of the desktop, not only its own
};

class TarvoApp : public os::Application {
 public:
  TarvoApp();
  explicit TarvoApp(const StripChoice& cChoice);
  ~TarvoApp() override;

  // MSG_MONITORS_CHANGED: strips for new monitors, away with those whose monitor went, the others
  // placed again. Everything else goes to the inherited handling.
  void HandleMessage(os::Message* pcMessage) override;

  // The strip whose loop calls, or else the first strip (null while there is none). Set before
  // a strip is shown; a strip leaves it only once its loop has ended.
  static AppWindow* GetAppWindow();
  // Every strip, in the order of their monitors.
  static std::vector<AppWindow*> GetAppWindows();

 private:
  // Makes the strips the monitors ask for now and drops those they no longer ask for.
  void _PlaceStrips();

  StripChoice m_cChoice;
  static std::mutex s_cLock;
  static std::vector<AppWindow*> s_cStrips;
};
