// Tarvo on a headless sway, and looking at it as another Wayland client would.
#include <gtest/gtest.h>

#include "sway_session.h"

#include <algorithm>
#include <stdexcept>

#include "dock_colours.h"
#include "screenshot.h"
#include "sway_clients.h"

namespace tarvo::test {
namespace {

// The menu's top is looked for in this column, right of the pressed button's middle (the
// cursor's image, which screenshots show, hangs below and right of the point it shows), and its
// sides in the row this far below its top.
constexpr int MENU_PROBE_OFFSET = 5;

}  // namespace

SwaySession::SwaySession(const SessionOptions& options)
    : m_sway(std::make_unique<SwayServer>(SwayOptions{options.width, options.height})) {
  m_watch = std::make_unique<ToplevelWatch>(m_sway->ClientEnv(), m_sway->WorkDir() + "/watch.log");
  if (options.beforeTarvo) options.beforeTarvo(*this);
  const std::string socket = m_sway->WorkDir() + "/tarvo-sync";
  outputPath = m_sway->WorkDir() + "/tarvo.log";
  ChildOptions child;
  child.argv = {TARVO_BINARY};
  child.env = m_sway->ClientEnv();
  child.env.push_back("OS_DISPLAY_SYNC_SOCKET=" + socket);
  child.env.insert(child.env.end(), options.tarvoEnv.begin(), options.tarvoEnv.end());
  child.outputPath = outputPath;
  tarvo = std::make_unique<ChildProcess>(child);
  m_sync = std::make_unique<SyncClient>(socket);
  if (!m_sync->Sync()) throw std::runtime_error("tarvo did not answer a sync request: " + Output());
}

SwaySession::~SwaySession() {
  m_sync.reset();
  m_pointer.reset();
  tarvo.reset();
  m_watch.reset();
  m_sway.reset();
}

std::unique_ptr<OtherTarvo> SwaySession::StartTarvo(const std::vector<std::string>& args,
                                                    const std::string& name) {
  return std::make_unique<OtherSwayTarvo>(*m_sway, args, name);
}

std::string SwaySession::LostConnectionLine() {
  return "tarvo: lost the connection to Wayland display '" + m_sway->Display() + "' (";
}

std::unique_ptr<ClientWindow> SwaySession::NewClient(const std::string& title) {
  auto window = std::make_unique<WaylandWindow>(*m_sway, *m_watch, title,
                                                "e2e." + std::to_string(++m_clients));
  if (!window->Shown()) return nullptr;
  return window;
}

bool SwaySession::Activate(ClientWindow& window) {
  // As a user asks sway through its IPC; the title is the window's criterion.
  m_sway->Command("[title=\"^" + window.Title() + "$\"] focus");
  return WaitActive(window);
}

bool SwaySession::WaitActive(const ClientWindow& window) {
  return m_watch->WaitUntil([&] { return m_watch->Active() == window.Title(); });
}

PipedProcess& SwaySession::Pointer() {
  if (!m_pointer) {
    m_pointer =
        std::make_unique<PipedProcess>(std::vector<std::string>{WL_VIRTUAL_POINTER},
                                       m_sway->ClientEnv(), m_sway->WorkDir() + "/pointer.log");
    // The new device gives the seat a pointer: tarvo takes it up before the first motion, or
    // the compositor has no pointer of tarvo's to send that motion to.
    EXPECT_TRUE(m_pointer->Command("move 0 0"));
    EXPECT_TRUE(Sync());
  }
  return *m_pointer;
}

void SwaySession::MovePointer(int x, int y) {
  EXPECT_TRUE(Pointer().Command("move " + std::to_string(x) + " " + std::to_string(y)));
}

void SwaySession::Click(int x, int y, MouseButton button) {
  MovePointer(x, y);
  EXPECT_TRUE(Pointer().Command(button == MouseButton::Left ? "click left" : "click right"));
}

std::optional<Rect> SwaySession::OpenMenu(int column) {
  // No other client sees a popup of tarvo's: the menu is what the click changed above the strip.
  const int row = Height() - DOCK_HEIGHT / 2;
  MovePointer(column, row);
  m_beforeMenu = Screen();
  Click(column, row, MouseButton::Right);
  const std::optional<Pixels> open = Screen();
  if (!m_beforeMenu || !open) return std::nullopt;
  // Its top row is the first that the click changed in the pressed button's column, and its
  // sides are where the click changed that row's middle...
  const int probe = column + MENU_PROBE_OFFSET;
  int top = -1;
  for (int y = 0; y < open->height - DOCK_HEIGHT && top < 0; ++y) {
    if (open->At(probe, y) != m_beforeMenu->At(probe, y)) top = y;
  }
  if (top < 0) return std::nullopt;
  const int middle = top + MENU_PROBE_OFFSET;
  int left = -1, right = -1;
  for (int x = 0; x < open->width; ++x) {
    if (open->At(x, middle) == m_beforeMenu->At(x, middle)) continue;
    if (left < 0) left = x;
    right = x;
  }
  if (left < 0) return std::nullopt;
  // ... and, as it may reach down over the strip, its bottom row is the dark line that ends its
  // raised frame's light left side.
  int bottom = top;
  while (bottom + 1 < open->height && open->At(left, bottom + 1) == open->At(left, top)) ++bottom;
  ++bottom;
  m_menu = {left, top, right - left + 1, bottom - top + 1};
  return m_menu;
}

bool SwaySession::WaitMenuGone() {
  // The cursor out of the way of the rows where the menu was. Those over the strip show the row
  // as it is now, so the rows above it tell.
  MovePointer(0, 0);
  const std::optional<Pixels> now = Screen();
  Rect above = m_menu;
  above.height = std::min(m_menu.height, now ? now->height - DOCK_HEIGHT - m_menu.y : 0);
  return now && m_beforeMenu && now->Crop(above) == m_beforeMenu->Crop(above);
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
