// Tarvo's command line: the table of options, the parse of argv against it, and the texts of
// --help and --version.
#pragma once

#include <string>

struct TarvoOptions {
  bool help = false;
  bool version = false;
  bool replace = false;     // take the dock role from a Tarvo that holds it on the screen
  std::string display;      // X display name; empty: $DISPLAY
  std::string output;       // the one monitor to show on; empty: every monitor
  bool allWindows = false;  // every strip lists every window of the desktop
};

struct CommandLine {
  TarvoOptions options;
  std::string error;  // the first problem found, naming the argument; empty when all parsed
};

// Options are "--name", "--name VALUE" or "--name=VALUE"; "--" ends them. No operands are taken.
CommandLine parse_command_line(int argc, const char* const* argv);
// The --help text: usage line, what Tarvo is, one line per option, where to read more.
std::string usage_text(const std::string& program);
// The --version line: the program's name and the project's version.
std::string version_text(const std::string& program);
