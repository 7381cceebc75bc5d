// What the Wayland kinds of session share.
#include "wayland_session.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "dock_colours.h"
#include "menu_finder.h"
#include "wayland_clients.h"

namespace tarvo::test {

WaylandSession::~WaylandSession() {
  // Derived members are already gone here, so a class that owns its compositor calls End() in its
  // own destructor first. This second call then finds only null pointers and does nothing.
  End();
}

void WaylandSession::End() {
  m_sync.reset();
  m_pointer.reset();
  tarvo.reset();
  m_watch.reset();
}

void WaylandSession::FollowToplevels(const std::vector<std::string>& watcher) {
  // ClientEnv() and WorkDir() are pure virtual here, so a derived constructor may call this only
  // once its compositor exists. It must come before NewClient() and WaitActive(), which
  // dereference `m_watch`.
  m_watch = std::make_unique<ToplevelWatch>(watcher, ClientEnv(), WorkDir() + "/watch.log");
}

void WaylandSession::StartOwnTarvo(const std::vector<std::string>& argv,
                                   const std::vector<std::string>& env, const std::string& socket) {
  outputPath = WorkDir() + "/tarvo.log";
  ChildOptions child;
  child.argv = argv;
  child.env = ClientEnv();
  child.env.push_back("OS_DISPLAY_SYNC_SOCKET=" + socket);
  child.env.insert(child.env.end(), env.begin(), env.end());
  child.outputPath = outputPath;
  tarvo = std::make_unique<ChildProcess>(child);
  m_sync = std::make_unique<SyncClient>(socket);
  if (!m_sync->Sync()) throw std::runtime_error("tarvo did not answer a sync request: " + Output());
}

std::unique_ptr<ClientWindow> WaylandSession::NewClient(const std::string& title) {
  // The counter goes up before use, so the first window gets "e2e.1" and the log "e2e.1.log". A
  // window that never shows uses up its number too.
  auto window = std::make_unique<WaylandWindow>(ClientEnv(), WorkDir(), *m_watch, title,
                                                "e2e." + std::to_string(++clients));
  if (!window->Shown()) return nullptr;
  return window;
}

bool WaylandSession::WaitActive(const ClientWindow& window) {
  // The match is by title, and an already active window returns at once without reading a line.
  return m_watch->WaitUntil([&] { return m_watch->Active() == window.Title(); });
}

PipedProcess& WaylandSession::Pointer() {
  if (!m_pointer) {
    m_pointer =
        std::make_unique<PipedProcess>(PointerCommand(), ClientEnv(), WorkDir() + "/pointer.log");
    // The new device gives the seat a pointer: tarvo takes it up before the first motion, or
    // the compositor has no pointer of tarvo's to send that motion to.
    EXPECT_TRUE(m_pointer->Command("move 0 0"));
    EXPECT_TRUE(Sync());
  }
  return *m_pointer;
}

void WaylandSession::MovePointer(int x, int y) {
  EXPECT_TRUE(Pointer().Command("move " + std::to_string(x) + " " + std::to_string(y)));
}

void WaylandSession::Click(int x, int y, MouseButton button) {
  MovePointer(x, y);
  EXPECT_TRUE(Pointer().Command(button == MouseButton::Left ? "click left" : "click right"));
}

std::optional<Rect> WaylandSession::OpenMenu(int column) {
  const int row = Height() - DOCK_HEIGHT / 2;
  // The pointer rests on the column before the first screenshot, so the cursor and any hover look
  // are in both pictures and the right click makes the difference.
  MovePointer(column, row);
  m_beforeMenu = Screen();
  Click(column, row, MouseButton::Right);
  const std::optional<Pixels> open = Screen();
  if (!m_beforeMenu || !open) return std::nullopt;
  const std::optional<Rect> menu = find_menu(*m_beforeMenu, *open, column);
  // A failed search leaves the previous menu's rectangle in place.
  if (menu) m_menu = *menu;
  return menu;
}

bool WaylandSession::WaitMenuGone() {
  // The cursor shows in screenshots, so it leaves the menu's area before the comparison. One
  // screenshot decides; without an earlier OpenMenu() picture the answer is false.
  MovePointer(0, 0);
  const std::optional<Pixels> now = Screen();
  return now && m_beforeMenu && menu_gone(*m_beforeMenu, *now, m_menu);
}

}  // namespace tarvo::test
