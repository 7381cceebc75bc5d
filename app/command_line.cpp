// The option table and its parser. A new option is one row here and one field of TarvoOptions.
#include "app/command_line.h"

#include <libintl.h>

#include <algorithm>
#include <span>
#include <string_view>

#include "core/translation.h"

namespace {

// Marks a text of the table for the catalogue; it is translated where it is shown.
constexpr const char* N_(const char* text) {
  return text;
}

struct OptionRow {
  std::string_view name;      // with its dashes
  std::string_view argument;  // the value's name in the help text; empty for a flag
  const char* help;           // marked for translation
  bool TarvoOptions::*flag = nullptr;
  std::string TarvoOptions::*value = nullptr;
};

constexpr OptionRow OPTIONS[] = {
    {"--display", "NAME", N_("the X display to show on (default: $DISPLAY)"), nullptr,
     &TarvoOptions::display},
    {"--output", "NAME", N_("show on this monitor only (default: a strip on every monitor)"),
     nullptr, &TarvoOptions::output},
    {"--all-windows", "",
     N_("list every window of the desktop on each strip, not only its monitor's"),
     &TarvoOptions::allWindows},
    {"--replace", "", N_("take the place of the Tarvo that runs on the screen"),
     &TarvoOptions::replace},
    {"--help", "", N_("show this help and exit"), &TarvoOptions::help},
    {"--version", "", N_("show the version and exit"), &TarvoOptions::version},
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
  if (!row) return os::format(gettext("unknown option '%s'"), std::string(arg).c_str());
  if (row->flag) {
    if (equals != std::string_view::npos)
      return os::format(gettext("option '%s' takes no value"), std::string(name).c_str());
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
    // TRANSLATORS: the second %s is the value's name in --help, such as NAME.
    return os::format(gettext("option '%s' needs a %s"), std::string(name).c_str(),
                      std::string(row->argument).c_str());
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
      line.error = os::format(gettext("unexpected argument '%s'"), std::string(arg).c_str());
    }
  }
  return line;
}

std::string usage_text(const std::string& program) {
  size_t width = 0;
  for (const OptionRow& row : OPTIONS) {
    width = std::max(width, row.name.size() + (row.argument.empty() ? 0 : row.argument.size() + 1));
  }
  std::string text = os::format(gettext("Usage: %s [OPTION]...\n"), program.c_str()) +
                     gettext(
                         "A taskbar: a strip along the bottom of every monitor with a show-desktop "
                         "button\nand a button for each window of the current desktop on that "
                         "monitor.\n") +
                     "\n" + gettext("Options:\n");
  for (const OptionRow& row : OPTIONS) {
    std::string left(row.name);
    if (!row.argument.empty()) left += " " + std::string(row.argument);
    text += "  " + left + std::string(width - left.size() + 2, ' ') + gettext(row.help) + "\n";
  }
  text += "\n" + os::format(gettext("SIGTERM, SIGINT and SIGHUP end %s cleanly. More in %s(1).\n"),
                            program.c_str(), program.c_str());
  return text;
}

std::string version_text(const std::string& program) {
  return program + " " + TARVO_VERSION + "\n";
}
