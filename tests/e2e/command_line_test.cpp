// The real tarvo's command line, without an X server: what each option and each mistake prints,
// and the exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "x_client.h"

namespace tarvo::test {
namespace {

struct CommandCase {
  std::vector<std::string> args;
  std::string display;  // DISPLAY; empty: unset
  int status;
  std::string output;  // the whole output, or its start when `prefixOnly`
  bool prefixOnly = false;
};

// The case as a test's name shows it: the command line.
void PrintTo(const CommandCase& c, std::ostream* out) {
  *out << "tarvo";
  for (const std::string& arg : c.args) *out << ' ' << arg;
}

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvo-cli-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    directory = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(directory); }
  std::string directory;
};

TEST_P(CommandLineTest, PrintsItsTextAndExitsWithItsStatus) {
  const CommandCase& c = GetParam();
  ChildOptions child;
  child.argv = c.args;
  child.argv.insert(child.argv.begin(), TARVO_BINARY);
  child.env = {"DISPLAY=" + c.display, "WAYLAND_DISPLAY="};
  child.outputPath = directory + "/out.log";
  std::optional<int> status;
  {
    ChildProcess tarvo(child);
    status = tarvo.WaitExit(WATCHDOG);
  }
  ASSERT_TRUE(status) << "still running";
  EXPECT_EQ(exit_code(*status), c.status);
  std::ifstream in(child.outputPath);
  std::stringstream text;
  text << in.rdbuf();
  const std::string output = text.str();
  if (c.prefixOnly) {
    EXPECT_EQ(output.substr(0, c.output.size()), c.output) << output;
  } else {
    EXPECT_EQ(output, c.output);
  }
}

const std::string HINT = "; 'tarvo --help' lists the options\n";

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        CommandCase{{"--help"}, "", 0, "Usage: tarvo [OPTION]...\n", true},
        // Help needs no display, whatever else the line asks for.
        CommandCase{{"--display", ":59999", "--help"}, "", 0, "Usage: tarvo [OPTION]...\n", true},
        CommandCase{{"--version"}, "", 0, std::string("tarvo ") + TARVO_VERSION + "\n"},
        CommandCase{{"--bogus"}, "", 2, "tarvo: unknown option '--bogus'" + HINT},
        CommandCase{
            {"--replace", "extra"}, ":59998", 2, "tarvo: unexpected argument 'extra'" + HINT},
        CommandCase{{"--display"}, "", 2, "tarvo: option '--display' needs a NAME" + HINT},
        CommandCase{{"--version=2"}, "", 2, "tarvo: option '--version' takes no value" + HINT},
        // --display wins over DISPLAY.
        CommandCase{
            {"--display", ":59999"}, ":59998", 1, "tarvo: cannot open X display ':59999': ", true},
        CommandCase{{"--replace"}, ":59998", 1, "tarvo: cannot open X display ':59998': ", true}));

}  // namespace
}  // namespace tarvo::test
