// BareCompositorTest: the fixture of the tests on wl_bare_compositor, a compositor of the
// project's own that offers what a test asks of it: it starts the compositor and tarvo on it in
// a runtime folder of the test's own, and reads what tarvo wrote.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "piped_process.h"

namespace tarvo::test {

class BareCompositorTest : public ::testing::Test {
 protected:
  static constexpr const char* SOCKET = "wayland-bare";

  void SetUp() override {
    char pattern[] = "/tmp/tarvo-bare-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    folder = pattern;
  }
  void TearDown() override {
    tarvo.reset();
    compositor.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // Starts the compositor with `options` (wl_bare_compositor's), waits until it listens, then
  // starts tarvo on it with its sync socket at SyncPath().
  void StartWith(const std::vector<std::string>& options) {
    std::vector<std::string> argv = {WL_BARE_COMPOSITOR, SOCKET};
    argv.insert(argv.end(), options.begin(), options.end());
    compositor = std::make_unique<PipedProcess>(
        argv, std::vector<std::string>{"XDG_RUNTIME_DIR=" + folder}, folder + "/compositor.log");
    ASSERT_TRUE(compositor->WaitFor("ready"));
    ChildOptions child;
    child.argv = {TARVO_BINARY};
    child.env = {"XDG_RUNTIME_DIR=" + folder, std::string("WAYLAND_DISPLAY=") + SOCKET,
                 "DISPLAY=", "OS_DISPLAY_BACKEND=", "OS_DISPLAY_SYNC_SOCKET=" + SyncPath()};
    child.outputPath = folder + "/tarvo.log";
    tarvo = std::make_unique<ChildProcess>(child);
  }
  std::string SyncPath() const { return folder + "/sync"; }
  std::string Output() const {
    std::ifstream in(folder + "/tarvo.log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::string folder;
  std::unique_ptr<PipedProcess> compositor;
  std::unique_ptr<ChildProcess> tarvo;
};

}  // namespace tarvo::test
