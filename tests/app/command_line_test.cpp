// The command line: every option in each of its spellings, and each kind of mistake, named.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Checks parse_command_line through a table: each row holds the arguments, then either the options
// they should give or the exact error text. The parse helper puts the program name in front and
// makes the call, while with builds the expected options by changing a default TarvoOptions. One
// parameterized test body serves two sets of rows, accepted lines and mistakes. Plain tests cover
// a call with no arguments, the usage text and the version text.
struct LineCase {
  std::vector<const char*> args;  // after the program name
  TarvoOptions options;           // expected when `error` is empty
  std::string error;
};

// The case as a test's name shows it: the command line.
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << "tarvo";
  for (const char* arg : c.args) *out << ' ' << arg;
}

CommandLine parse(std::vector<const char*> args) {
  // The array ends without the null pointer that main's argv has, so the parser must stop at argc:
  // a lone "--display" gives argc 2 and no element at index 2.
  args.insert(args.begin(), "tarvo");
  return parse_command_line(static_cast<int>(args.size()), args.data());
}

// Taking a plain function pointer works because the rows' lambdas capture nothing; one with a
// capture would not convert.
TarvoOptions with(void (*set)(TarvoOptions&)) {
  TarvoOptions o;
  set(o);
  return o;
}

class CommandLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTable, ParsesToTheOptionsOrNamesTheProblem) {
  const LineCase& c = GetParam();
  const CommandLine line = parse(c.args);
  EXPECT_EQ(line.error, c.error);
  // After a mistake the options are not compared, so the {} in those rows is only a filler, even
  // where "--help" comes before "--bogus".
  if (!c.error.empty()) return;
  EXPECT_EQ(line.options.help, c.options.help);
  EXPECT_EQ(line.options.version, c.options.version);
  EXPECT_EQ(line.options.replace, c.options.replace);
  EXPECT_EQ(line.options.display, c.options.display);
  EXPECT_EQ(line.options.output, c.options.output);
  EXPECT_EQ(line.options.allWindows, c.options.allWindows);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTable,
    ::testing::Values(
        LineCase{{}, {}, ""}, LineCase{{"--help"}, with([](auto& o) { o.help = true; }), ""},
        LineCase{{"--version"}, with([](auto& o) { o.version = true; }), ""},
        LineCase{{"--replace"}, with([](auto& o) { o.replace = true; }), ""},
        LineCase{{"--display", ":3"}, with([](auto& o) { o.display = ":3"; }), ""},
        LineCase{{"--display=:3.1"}, with([](auto& o) { o.display = ":3.1"; }), ""},
        LineCase{{"--replace", "--display", "host:1"},
                 with([](auto& o) {
                   o.replace = true;
                   o.display = "host:1";
                 }),
                 ""},
        // The last of a repeated value counts, as with other programs.
        LineCase{{"--display", ":1", "--display=:2"}, with([](auto& o) { o.display = ":2"; }), ""},
        LineCase{{"--output", "HDMI-A-1"}, with([](auto& o) { o.output = "HDMI-A-1"; }), ""},
        LineCase{{"--output=LEFT", "--all-windows"},
                 with([](auto& o) {
                   o.output = "LEFT";
                   o.allWindows = true;
                 }),
                 ""},
        LineCase{{"--"}, {}, ""}));

// An unknown option is quoted whole, '--bogus=1', but a known one only up to the equals sign:
// "--help=yes" names '--help'. An empty value counts as a missing one, and after "--" even
// "--help" is a plain argument.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, CommandLineTable,
    ::testing::Values(LineCase{{"--bogus"}, {}, "unknown option '--bogus'"},
                      LineCase{{"-x"}, {}, "unknown option '-x'"},
                      LineCase{{"--bogus=1"}, {}, "unknown option '--bogus=1'"},
                      LineCase{{"--help=yes"}, {}, "option '--help' takes no value"},
                      LineCase{{"--display"}, {}, "option '--display' needs a NAME"},
                      LineCase{{"--display="}, {}, "option '--display' needs a NAME"},
                      LineCase{{"--output"}, {}, "option '--output' needs a NAME"},
                      LineCase{{"--all-windows=1"}, {}, "option '--all-windows' takes no value"},
                      LineCase{{"extra"}, {}, "unexpected argument 'extra'"},
                      LineCase{{"--", "--help"}, {}, "unexpected argument '--help'"},
                      // The first mistake is the one reported.
                      LineCase{{"--help", "--bogus", "extra"}, {}, "unknown option '--bogus'"}));

TEST(CommandLine, NoArgumentsAtAllIsAnEmptyLine) {
  // With argc 0 there is no program name either, so argv must not be read at all.
  const CommandLine line = parse_command_line(0, nullptr);
  EXPECT_EQ(line.error, "");
  EXPECT_FALSE(line.options.help);
}

TEST(CommandLine, HelpListsEveryOptionOnALineOfItsOwn) {
  const std::string text = usage_text("tarvo");
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix check.
  EXPECT_EQ(text.rfind("Usage: tarvo [OPTION]...\n", 0), 0u) << text;
  // The newline and two spaces tie each option to the start of a line, and the padding brings
  // every entry to 18 columns, so the descriptions line up.
  for (const char* option :
       {"\n  --display NAME  ", "\n  --output NAME   ", "\n  --all-windows   ",
        "\n  --replace       ", "\n  --help          ", "\n  --version       "}) {
    EXPECT_NE(text.find(option), std::string::npos) << option << " in\n" << text;
  }
  EXPECT_NE(text.find("tarvo(1)"), std::string::npos) << text;
}

TEST(CommandLine, VersionIsTheNameAndTheProjectVersion) {
  EXPECT_EQ(version_text("tarvo"), std::string("tarvo ") + TARVO_VERSION + "\n");
}

}  // namespace
