// Tarvo's entry point: the command line, one Tarvo per screen, and the application's loop, which
// runs until the dock window closes, a stop signal comes or another Tarvo takes over the screen.
#include <libintl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_window.h"
#include "app/command_line.h"
#include "app/quit_request.h"
#include "app/stop_signals.h"
#include "app/tarvo_app.h"
#include "core/translation.h"
#include "display/display.h"

namespace {

// The name the program was started under, for its messages, as other command-line programs do.
std::string program_name(int argc, char** argv) {
  if (argc < 1 || !argv[0] || !*argv[0]) return "tarvo";
  const std::string path = argv[0];
  return path.substr(path.rfind('/') + 1);
}

bool has_monitor(const std::string& name) {
  for (const os::MonitorInfo& monitor : os::display().Monitors()) {
    if (monitor.name == name.c_str()) return true;
  }
  return false;
}

// "A, B", for a message.
std::string monitor_names() {
  std::string names;
  for (const os::MonitorInfo& monitor : os::display().Monitors()) {
    names += (names.empty() ? "" : ", ") + monitor.name.str();
  }
  return names.empty() ? gettext("none") : names;
}

// Exit statuses besides 0.
constexpr int EXIT_NOT_STARTED = 1;  // another Tarvo holds the screen
constexpr int EXIT_USAGE = 2;        // the command line is wrong

}  // namespace

int main(int argc, char** argv) {
  os::use_user_language(TARVO_TEXT_DOMAIN);
  const std::string program = program_name(argc, argv);
  CommandLine line = parse_command_line(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, gettext("%1$s: %2$s; '%1$s --help' lists the options\n"), program.c_str(),
                 line.error.c_str());
    return EXIT_USAGE;
  }
  if (line.options.help) {
    std::fputs(usage_text(program).c_str(), stdout);
    return 0;
  }
  if (line.options.version) {
    std::fputs(version_text(program).c_str(), stdout);
    return 0;
  }

  // Before the display starts its threads, so that the signals reach only their own.
  auto quit = std::make_shared<QuitRequest>();
  StopSignals signals([quit](int) { quit->Post(); });
  // Where a user without a desktop gets one: said when no display is named at all.
  os::set_missing_display_hint(gettext("scripts/run starts a virtual demo desktop"));
  // The environment's name of the output stays good for --output.
  if (line.options.output.empty()) {
    if (const char* output = std::getenv("OS_DISPLAY_OUTPUT")) line.options.output = output;
  }
  os::set_display_options({line.options.display, line.options.output});
  switch (os::display().ClaimDock(line.options.replace, [quit] { quit->Post(); })) {
    case os::DockClaim::GRANTED:
      break;
    case os::DockClaim::HELD_ELSEWHERE:
      std::fprintf(stderr,
                   gettext("%1$s: Tarvo already runs on this screen; '%1$s --replace' takes its "
                           "place\n"),
                   program.c_str());
      return EXIT_NOT_STARTED;
    case os::DockClaim::HOLDER_STAYED:
      std::fprintf(stderr,
                   gettext("%s: the Tarvo that runs on this screen was asked to leave but stays\n"),
                   program.c_str());
      return EXIT_NOT_STARTED;
    case os::DockClaim::TAKEN_MEANWHILE:
      // Another Tarvo that replaced the running one at the same moment runs now: this one is
      // replaced, as it would have been had it started first, and ends as a replaced one does.
      return 0;
  }

  StripChoice choice{line.options.output, line.options.allWindows};
  if (!choice.output.empty() && !has_monitor(choice.output)) {
    std::fprintf(stderr,
                 gettext("%s: no monitor named '%s' now (monitors: %s); its strip shows when it "
                         "comes\n"),
                 program.c_str(), choice.output.c_str(), monitor_names().c_str());
  }
  // The application and its windows live until the process ends; the toolkit owns them then.
  TarvoApp* pcApp = new TarvoApp(choice);
  quit->Attach(pcApp);
  pcApp->Run();
  // The strips go before the process does, so that every window they told where its button is
  // learns that it has none any more; the rest stays for the process's end to take.
  for (AppWindow* pcWindow : TarvoApp::GetAppWindows()) delete pcWindow;
  os::display().LeaveDock();
  return 0;
}
