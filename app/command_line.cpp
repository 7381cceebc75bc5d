// The option table and its parser. A new option is one row here and one field of TarvoOptions.
#include "app/command_line.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace {

struct OptionRow {
  std::string_view name;      // with its dashes
  std::string_view argument;  // the value's name in the help text; empty for a flag
  std::string_view help;
  bool TarvoOptions::*flag = nullptr;
  std::string TarvoOptions::*value = nullptr;
};

constexpr OptionRow OPTIONS[] = {
    {"--display", "NAME", "the X display to show on (default: $DISPLAY)", nullptr,
     &TarvoOptions::display},
    {"--replace", "", "take the place of the Tarvo that runs on the screen",
     &TarvoOptions::replace},
    {"--help", "", "show this help and exit", &TarvoOptions::help},
    {"--version", "", "show the version and exit", &TarvoOptions::version},
};

const OptionRow* find_option(std::string_view name) {
  const auto* row = std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                                 [&](const OptionRow& r) { return r.name == name; });
  return row == std::end(OPTIONS) ? nullptr : row;
}

// Applies one option; gives the problem, or an empty string. `next` is the argument after it,
// taken (and `used` set) by an option that needs a value given separately.
std::string apply(std::string_view arg, const char* next, bool& used, TarvoOptions& options) {
  const size_t equals = arg.find('=');
  const std::string_view name = arg.substr(0, equals);
  const OptionRow* row = find_option(name);
  if (!row) return "unknown option '" + std::string(arg) + "'";
  if (row->flag) {
    if (equals != std::string_view::npos)
      return "option '" + std::string(name) + "' takes no value";
    options.*(row->flag) = true;
    return {};
  }
  std::string value;
  if (equals != std::string_view::npos) {
    value = arg.substr(equals + 1);
  } else if (next) {
    value = next;
    used = true;
  }
  if (value.empty()) {
    return "option '" + std::string(name) + "' needs a " + std::string(row->argument);
  }
  options.*(row->value) = value;
  return {};
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine line;
  const std::span<const char* const> args(argv, argc > 0 ? static_cast<size_t>(argc) : 0);
  bool optionsEnded = false;
  for (size_t i = 1; i < args.size() && line.error.empty(); ++i) {
    const std::string_view arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      bool used = false;
      line.error = apply(arg, i + 1 < args.size() ? args[i + 1] : nullptr, used, line.options);
      if (used) ++i;
    } else {
      line.error = "unexpected argument '" + std::string(arg) + "'";
    }
  }
  return line;
}

std::string usage_text(const std::string& program) {
  size_t width = 0;
  for (const OptionRow& row : OPTIONS) {
    width = std::max(width, row.name.size() + (row.argument.empty() ? 0 : row.argument.size() + 1));
  }
  std::string text =
      "Usage: " + program + " [OPTION]...\n" +
      "A taskbar: a strip along the bottom of the screen with a show-desktop button\n"
      "and a button for each window of the current desktop.\n\nOptions:\n";
  for (const OptionRow& row : OPTIONS) {
    std::string left(row.name);
    if (!row.argument.empty()) left += " " + std::string(row.argument);
    text += "  " + left + std::string(width - left.size() + 2, ' ') + std::string(row.help) + "\n";
  }
  text += "\nSIGTERM, SIGINT and SIGHUP end " + program + " cleanly. More in " + program + "(1).\n";
  return text;
}

std::string version_text(const std::string& program) {
  return program + " " + TARVO_VERSION + "\n";
}
