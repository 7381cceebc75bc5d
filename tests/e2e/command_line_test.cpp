// The real tarvo's command line, without an X server: what each option and each mistake prints,
// and the exit status; and a copy of tarvo whose display backend's module is missing or broken.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "process_figures.h"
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

// A test that runs tarvo to its end in a folder of its own, with a case of type Case.
template <typename Case>
class RunTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvo-cli-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    directory = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  // Runs `argv` in `env` until it ends (or the watchdog), into `status` and `output` (all it
  // wrote on standard output and standard error).
  void Run(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    ChildOptions child;
    child.argv = argv;
    child.env = env;
    child.outputPath = directory + "/out.log";
    {
      ChildProcess tarvo(child);
      status = tarvo.WaitExit(WATCHDOG);
    }
    std::ifstream in(child.outputPath);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
  }

  std::string directory;
  std::optional<int> status;
  std::string output;
};

class CommandLineTest : public RunTest<CommandCase> {};

TEST_P(CommandLineTest, PrintsItsTextAndExitsWithItsStatus) {
  const CommandCase& c = GetParam();
  std::vector<std::string> argv = c.args;
  argv.insert(argv.begin(), TARVO_BINARY);
  Run(argv, {"DISPLAY=" + c.display, "WAYLAND_DISPLAY="});
  ASSERT_TRUE(status) << "still running";
  EXPECT_EQ(exit_code(*status), c.status);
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

// A backend module that cannot be used: what the chosen system's module file holds (without
// content or library: there is no file), and the end of the one line that says so after "cannot
// load the <system> display backend: <module's path>: ".
struct ModuleCase {
  const char* name;
  std::string system;  // OS_DISPLAY_BACKEND
  std::string content;
  // A shared library that this test program maps, copied in as the module.
  std::string library;
  std::string reason;
};

void PrintTo(const ModuleCase& c, std::ostream* out) {
  *out << c.name;
}

class BackendModuleTest : public RunTest<ModuleCase> {};

// A copy of tarvo looks for its modules from its own folder, as an installed one does.
TEST_P(BackendModuleTest, EndsWithStatusOneAndOneLineNamingTheModule) {
  const ModuleCase& c = GetParam();
  const std::filesystem::path bin = directory + "/bin",
                              modules = bin / TARVO_BACKEND_MODULES_FROM_PROGRAM;
  std::filesystem::create_directories(modules);
  std::filesystem::copy_file(TARVO_BINARY, bin / "tarvo");
  const std::string module =
      (modules / ("display-" + c.system + ".so")).lexically_normal().string();
  if (!c.content.empty()) std::ofstream(module) << c.content;
  if (!c.library.empty()) {
    for (const std::string& file : MappedFiles(getpid())) {
      if (MapsLibrary({file}, c.library)) {
        std::filesystem::copy_file(file, module, std::filesystem::copy_options::overwrite_existing);
      }
    }
    ASSERT_TRUE(std::filesystem::exists(module)) << "this test maps no " << c.library;
  }
  Run({(bin / "tarvo").string()},
      {"DISPLAY=:59999", "WAYLAND_DISPLAY=nowhere", "OS_DISPLAY_BACKEND=" + c.system});
  ASSERT_TRUE(status) << "still running";
  EXPECT_EQ(exit_code(*status), 1);
  EXPECT_EQ(output, "tarvo: cannot load the " + c.system + " display backend: " + module + ": " +
                        c.reason + "\n");
}

// A missing file, a file that is no shared object, one cut short, and a shared object that is
// no backend module (it lacks the entry point).
INSTANTIATE_TEST_SUITE_P(
    Modules, BackendModuleTest,
    ::testing::Values(ModuleCase{"MissingX11", "x11", "", "",
                                 "cannot open shared object file: No such file or directory"},
                      ModuleCase{"MissingWayland", "wayland", "", "",
                                 "cannot open shared object file: No such file or directory"},
                      ModuleCase{"NotAnObject", "x11", std::string(256, '#'), "",
                                 "invalid ELF header"},
                      ModuleCase{"Cut", "wayland",
                                 std::string("\x7f"
                                             "ELF\x02\x01\x01",
                                             7),
                                 "", "file too short"},
                      ModuleCase{"NoEntry", "x11", "", "libgcc_s.so",
                                 "undefined symbol: os_backend_open_display"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::test
