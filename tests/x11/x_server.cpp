// Xvfb and a window manager (openbox or icewm) for one test.
#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "x_client.h"

namespace tarvo::test {
namespace {

constexpr int FIRST_DISPLAY = 90;
constexpr int LAST_DISPLAY = 400;
constexpr std::chrono::seconds START_DEADLINE(30);
// The host of a resizable server is this large a side: RandR offers Xephyr's sizes up to it.
constexpr int MAX_NESTED_SIDE = 1600;

// Reads what Xvfb writes to -displayfd once it accepts connections; empty when it ended first
// (another server holds that display) or the deadline passed.
std::string read_ready_line(int fd) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + START_DEADLINE;
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
    char buffer[32];
    const ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n <= 0) return {};
    line.append(buffer, static_cast<size_t>(n));
  }
  return line;
}

const char* OPENBOX_CONFIG = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <desktops><number>4</number><firstdesk>1</firstdesk><popupTime>0</popupTime></desktops>
  <focus><focusNew>yes</focusNew></focus>
  <placement><policy>Smart</policy></placement>
</openbox_config>
)";

// icewm has four desktops, as openbox is told to have. Its own taskbar, and its popup naming the
// desktop it shows, stay away, so that nothing but the dock under test covers the bottom edge.
const char* ICEWM_PREFERENCES = R"(ShowTaskBar=0
ShowWorkspaceStatus=0
)";

}  // namespace

XServer::XServer(const XServerOptions& options) {
  char pattern[] = "/tmp/tarvo-x-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  m_directory = pattern;
  const std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
  std::vector<std::string> extensions;
  if (!options.sharedMemory) extensions = {"-extension", "MIT-SHM"};
  if (!options.randr) extensions.insert(extensions.end(), {"-extension", "RANDR"});
  std::vector<std::string> xvfb = {"Xvfb", "-screen", "0", "", "-nolisten", "tcp", "-noreset"};
  if (!options.resizable && options.heads.empty()) {
    xvfb.insert(xvfb.end(), extensions.begin(), extensions.end());
    xvfb[3] = size + "x24";
    m_server = Launch(xvfb, {}, m_directory + "/xvfb.log", m_name);
    return;
  }
  // The host's screen only has to hold Xephyr's windows at their largest.
  xvfb[3] = std::to_string(MAX_NESTED_SIDE) + "x" + std::to_string(MAX_NESTED_SIDE) + "x24";
  std::string host;
  m_host = Launch(xvfb, {}, m_directory + "/xvfb.log", host);
  std::vector<std::string> xephyr = {"Xephyr", "-nolisten", "tcp", "-noreset"};
  if (options.heads.empty()) xephyr.insert(xephyr.end(), {"-screen", size, "-resizeable"});
  if (!options.heads.empty()) xephyr.push_back("+xinerama");
  for (const auto& [width, height] : options.heads) {
    xephyr.insert(xephyr.end(), {"-screen", std::to_string(width) + "x" + std::to_string(height)});
  }
  xephyr.insert(xephyr.end(), extensions.begin(), extensions.end());
  m_server = Launch(xephyr, {"DISPLAY=" + host}, m_directory + "/xephyr.log", m_name);
}

XServer::~XServer() {
  m_windowManager.reset();
  m_server.reset();
  m_host.reset();
  std::error_code ignored;
  std::filesystem::remove_all(m_directory, ignored);
}

std::unique_ptr<ChildProcess> XServer::Launch(std::vector<std::string> argv,
                                              const std::vector<std::string>& env,
                                              const std::string& log, std::string& name) {
  for (int number = FIRST_DISPLAY; number <= LAST_DISPLAY; ++number) {
    // A lock file means the number is taken; the server itself settles races between tests.
    if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    ChildOptions child;
    child.argv = argv;
    child.argv.insert(child.argv.begin() + 1, ":" + std::to_string(number));
    child.argv.insert(child.argv.end(), {"-displayfd", std::to_string(ready[1])});
    child.env = env;
    child.outputPath = log;
    child.passFd = ready[1];
    auto server = std::make_unique<ChildProcess>(child);
    close(ready[1]);
    const std::string line = read_ready_line(ready[0]);
    close(ready[0]);
    if (line.empty()) continue;  // the server ended: the number was taken after all
    name = ":" + std::to_string(std::atoi(line.c_str()));
    return server;
  }
  throw std::runtime_error("no " + argv.front() + " could be started (see " + log + ")");
}

void XServer::StartWindowManager(WindowManager kind) {
  ChildOptions child;
  // Its own home, so that no configuration or autostart of the user's is read.
  child.env = {"DISPLAY=" + m_name, "HOME=" + m_directory, "XDG_CONFIG_HOME=" + m_directory,
               "XDG_CONFIG_DIRS=" + m_directory, "XDG_DATA_DIRS=/usr/share"};
  std::string name;
  if (kind == WindowManager::Openbox) {
    name = "openbox";
    const std::string config = m_directory + "/rc.xml";
    std::ofstream(config) << OPENBOX_CONFIG;
    child.argv = {"openbox", "--sm-disable", "--config-file", config};
  } else {
    name = "icewm";
    const std::string config = m_directory + "/icewm";
    std::filesystem::create_directory(config);
    std::ofstream(config + "/preferences") << ICEWM_PREFERENCES;
    child.argv = {"icewm"};
    child.env.push_back("ICEWM_PRIVCFG=" + config);
  }
  child.outputPath = m_directory + "/" + name + ".log";
  m_windowManager = std::make_unique<ChildProcess>(child);
  XClient x(m_name);
  if (!x.WaitForWindowManager(START_DEADLINE)) {
    throw std::runtime_error(name + " did not start (see " + child.outputPath + ")");
  }
  // The check window appears before the window manager handles requests, and a map request that
  // comes during its start-up is lost. A window it manages says it is ready (it sets its
  // WM_STATE, which wakes the wait); a probe that is not taken is mapped again, at longer and
  // longer intervals so that a slow window manager gets the time it needs.
  const xcb_window_t probe = x.CreateClient("probe", {0, 0, 10, 10});
  const auto deadline = std::chrono::steady_clock::now() + START_DEADLINE;
  for (std::chrono::milliseconds again(500);
       !x.WaitUntil([&] { return x.Property32(probe, "WM_STATE").has_value(); }, again);
       again *= 2) {
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error(name + " does not manage windows (see " + child.outputPath + ")");
    }
    xcb_unmap_window(x.get(), probe);
    xcb_map_window(x.get(), probe);
  }
  xcb_destroy_window(x.get(), probe);
  xcb_flush(x.get());
}

void XServer::Resize(int width, int height) {
  Xrandr({"-s", std::to_string(width) + "x" + std::to_string(height)});
}

void XServer::SetMonitor(const std::string& name, int x, int y, int width, int height,
                         const std::string& output) {
  // Millimetres as at 96 dots per inch; only the pixels matter here.
  const std::string geometry = std::to_string(width) + "/" + std::to_string(width * 254 / 960) +
                               "x" + std::to_string(height) + "/" +
                               std::to_string(height * 254 / 960) + "+" + std::to_string(x) + "+" +
                               std::to_string(y);
  Xrandr({"--setmonitor", name, geometry, output});
}

void XServer::DeleteMonitor(const std::string& name) {
  Xrandr({"--delmonitor", name});
}

void XServer::AnnounceMonitors() {
  Xrandr({"--output", "screen", "--primary"});
}

void XServer::Xrandr(const std::vector<std::string>& args) {
  ChildOptions child;
  child.argv = {"xrandr"};
  child.argv.insert(child.argv.end(), args.begin(), args.end());
  child.env = {"DISPLAY=" + m_name};
  child.outputPath = m_directory + "/xrandr.log";
  ChildProcess xrandr(child);
  const std::optional<int> status = xrandr.WaitExit(START_DEADLINE);
  if (!status || exit_code(*status) != 0) {
    throw std::runtime_error("xrandr " + args.front() + " failed (see " + child.outputPath + ")");
  }
}

void XServer::Kill() {
  if (m_server) m_server->Signal(SIGKILL);
  if (m_server) m_server->WaitExit(START_DEADLINE);
}

}  // namespace tarvo::test
