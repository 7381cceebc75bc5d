// Tarvo on a headless sway, and looking at it as another Wayland client would.
#include <gtest/gtest.h>

#include "sway_session.h"

#include <algorithm>
#include <stdexcept>

#include "dock_colours.h"
#include "screenshot.h"
#include "wayland_clients.h"

namespace tarvo::test {
SwaySession::SwaySession(const SessionOptions& options)
    : m_sway(std::make_unique<SwayServer>(SwayOptions{options.width, options.height})) {
  FollowToplevels({WL_TOPLEVEL_WATCH});
  if (options.beforeTarvo) options.beforeTarvo(*this);
  StartOwnTarvo({TARVO_BINARY}, options.tarvoEnv, m_sway->WorkDir() + "/tarvo-sync");
}

SwaySession::~SwaySession() {
  End();
  m_sway.reset();
}

std::unique_ptr<OtherTarvo> SwaySession::StartTarvo(const std::vector<std::string>& args,
                                                    const std::string& name) {
  std::vector<std::string> argv = {TARVO_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return std::make_unique<OtherWaylandTarvo>(argv, m_sway->ClientEnv(), m_sway->WorkDir(), name);
}

std::string SwaySession::LostConnectionLine() {
  return "tarvo: lost the connection to Wayland display '" + m_sway->Display() + "' (";
}

bool SwaySession::Activate(ClientWindow& window) {
  // As a user asks sway through its IPC; the title is the window's criterion.
  m_sway->Command("[title=\"^" + window.Title() + "$\"] focus");
  return WaitActive(window);
}

std::vector<std::string> SwaySession::PointerCommand() const {
  return {WL_VIRTUAL_POINTER};
}

std::optional<Pixels> SwaySession::Screen() {
  if (!Sync()) return std::nullopt;
  return screenshot(*m_sway, m_sway->WorkDir() + "/shot.png");
}

void SwaySession::SetScreenSize(int width, int height) {
  m_sway->Resize(width, height);
}

int SwaySession::Reserved() {
  // Tarvo's sync answer comes once sway has what it sent. What sway has pending when asked it
  // handles in the same turn of its loop as the question, maybe after answering: a second
  // question is answered after all of it, a tarvo that ended meanwhile included.
  if (tarvo->Running()) Sync();
  m_sway->Query("get_version", ".major");
  return Height() - std::stoi(m_sway->Query("get_workspaces", ".[0].rect | .y + .height"));
}

bool SwaySession::WaitReserved(int rows) {
  return Reserved() == rows;
}

int SwaySession::Strips() {
  return Reserved() / DOCK_HEIGHT;
}

}  // namespace tarvo::test
