// Starting tarvo under Xvfb and openbox, and looking at it through X.
#include <gtest/gtest.h>

#include "x11_session.h"

#include <algorithm>
#include <stdexcept>

#include "capture.h"
#include "dock_colours.h"
#include "x11_clients.h"

namespace tarvo::test {
namespace {

constexpr int LEFT_BUTTON = 1, RIGHT_BUTTON = 3;

// The name the dock gives its popup menu.
constexpr const char* MENU_NAME = "windowmenu";

}  // namespace

X11Session::X11Session(const XServerOptions& options,
                       const std::function<void(X11Session&)>& beforeTarvo,
                       const std::vector<std::string>& tarvoEnv,
                       const std::vector<std::string>& tarvoArgs)
    : m_server(std::make_unique<XServer>(options)) {
  // The window manager has to be running before any client window exists, because WaitListed and
  // with it NewClient rely on the _NET_CLIENT_LIST that it keeps.
  if (options.windowManager) m_server->StartWindowManager(options.windowManagerKind);
  m_x = std::make_unique<XClient>(m_server->Name());
  // m_dock is still XCB_WINDOW_NONE here, so the callback can use Server(), X() and WaitListed,
  // but not Sync() or Screen(), which need the dock.
  if (beforeTarvo) beforeTarvo(*this);
  outputPath = m_server->Directory() + "/tarvo.log";
  ChildOptions child;
  child.argv = {TARVO_BINARY};
  child.argv.insert(child.argv.end(), tarvoArgs.begin(), tarvoArgs.end());
  child.env = {"DISPLAY=" + m_server->Name()};
  child.env.insert(child.env.end(), tarvoEnv.begin(), tarvoEnv.end());
  child.outputPath = outputPath;
  tarvo = std::make_unique<ChildProcess>(child);
  m_dock = m_x->WaitForClass("tarvo");
  if (m_dock == XCB_WINDOW_NONE) {
    throw std::runtime_error("no tarvo window appeared; its output: " + Output());
  }
  if (!Sync()) throw std::runtime_error("tarvo did not answer a sync request: " + Output());
}

X11Session::X11Session(const SessionOptions& options)
    : X11Session(
          XServerOptions{options.width, options.height, true, options.resizable},
          [&](X11Session& s) {
            // `options` is captured by reference, which holds because the delegated constructor
            // calls this before it returns and keeps no copy of it.
            if (options.beforeTarvo) options.beforeTarvo(s);
          },
          options.tarvoEnv) {}

// tarvo is inherited, so left to the implicit order it would be destroyed after this class's
// members and see its display vanish while still running. The explicit resets end it first, then
// close the test's own connection, and stop the server last.
X11Session::~X11Session() {
  tarvo.reset();
  m_x.reset();
  m_server.reset();
}

// Asks the server on each call instead of remembering the size, so the result follows
// SetScreenSize. Without a reply it is 0.
int X11Session::Width() {
  const std::optional<Geometry> root = m_x->RootGeometry(m_x->Root());
  return root ? root->width : 0;
}

int X11Session::Height() {
  const std::optional<Geometry> root = m_x->RootGeometry(m_x->Root());
  return root ? root->height : 0;
}

std::unique_ptr<OtherTarvo> X11Session::StartTarvo(const std::vector<std::string>& args,
                                                   const std::string& name) {
  return std::make_unique<OtherX11Tarvo>(*m_x, *m_server, args, name);
}

std::string X11Session::LostConnectionLine() {
  // Ends at the opening parenthesis, so it is only the start of a line and cannot be compared with
  // a whole one.
  return "tarvo: lost the connection to X display '" + m_server->Name() + "' (";
}

std::unique_ptr<ClientWindow> X11Session::NewClient(const std::string& title) {
  // The counter goes up before use, giving e2e-1, e2e-2 and so on. XtermWindow finds its window by
  // this name, so a repeated one could match an earlier xterm.
  auto window = std::make_unique<XtermWindow>(*this, title, "e2e-" + std::to_string(++m_clients));
  if (!window->Window()) return nullptr;
  return window;
}

bool X11Session::Activate(ClientWindow& window) {
  // The cast is unchecked: it relies on the window being an XtermWindow, the kind NewClient makes.
  return m_x->Activate(static_cast<XtermWindow&>(window).Window());
}

bool X11Session::WaitActive(const ClientWindow& window) {
  const xcb_window_t w = static_cast<const XtermWindow&>(window).Window();
  m_x->SelectInput(m_x->Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
  return m_x->WaitUntil([&] {
    const auto active = m_x->Property32(m_x->Root(), "_NET_ACTIVE_WINDOW");
    return active && !active->empty() && active->front() == w;
  });
}

void X11Session::Click(int x, int y, MouseButton button) {
  const int number = button == MouseButton::Left ? LEFT_BUTTON : RIGHT_BUTTON;
  m_x->MovePointer(x, y);
  m_x->Button(number, true);
  m_x->Button(number, false);
}

// Looks only at the direct children of the root and takes the first viewable one with the menu's
// name. A menu window that exists but is unmapped does not count as open.
xcb_window_t X11Session::Menu() {
  auto tree = xcb_query_tree_reply(m_x->get(), xcb_query_tree(m_x->get(), m_x->Root()), nullptr);
  if (tree == nullptr) return XCB_WINDOW_NONE;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  xcb_window_t found = XCB_WINDOW_NONE;
  for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
    if (m_x->PropertyBytes(children[i], "_NET_WM_NAME") == MENU_NAME &&
        m_x->IsViewable(children[i])) {
      found = children[i];
    }
  }
  // `children` points into the reply, so this has to come after the loop; `found` is a plain id
  // and outlives it.
  free(tree);
  return found;
}

std::optional<Rect> X11Session::OpenMenu(int column) {
  // Selected before the click, so that the event for the menu appearing cannot slip by before the
  // wait starts.
  m_x->SelectInput(m_x->Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  Click(column, Height() - DOCK_HEIGHT / 2, MouseButton::Right);
  if (!m_x->WaitUntil([&] { return Menu() != XCB_WINDOW_NONE; })) return std::nullopt;
  const std::optional<Geometry> frame = m_x->RootGeometry(Menu());
  if (!frame) return std::nullopt;
  return Rect{frame->x, frame->y, frame->width, frame->height};
}

bool X11Session::WaitMenuGone() {
  m_x->SelectInput(m_x->Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  return m_x->WaitUntil([&] { return Menu() == XCB_WINDOW_NONE; });
}

std::optional<Pixels> X11Session::Screen() {
  // Lets tarvo catch up first, so that the picture does not show a half-handled change.
  if (!Sync()) return std::nullopt;
  const std::optional<Capture> shot = capture(m_x->get(), m_x->Root(), 0, 0, Width(), Height());
  if (!shot) return std::nullopt;
  return Pixels{shot->width, shot->height, shot->pixels};
}

void X11Session::SetScreenSize(int width, int height) {
  m_server->Resize(width, height);
}

bool X11Session::WaitStripPlaced() {
  m_x->SelectInput(m_dock, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
  m_x->SelectInput(m_x->Root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY);
  return m_x->WaitUntil([&] {
    // Computed anew at each check, since the screen size may still change during the wait.
    const Geometry bottom{0, Height() - DOCK_HEIGHT, Width(), DOCK_HEIGHT};
    return m_x->RootGeometry(m_dock) == bottom;
  });
}

bool X11Session::WaitReserved(int rows) {
  // The window manager computes the work area from the struts of the docks it manages.
  m_x->SelectInput(m_x->Root(), XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
  return m_x->WaitUntil([&] {
    const std::optional<std::vector<uint32_t>> area = m_x->Property32(m_x->Root(), "_NET_WORKAREA");
    // The items are x, y, width and height of the first desktop's area, so y plus height is its
    // bottom edge. On a screen 600 high with 40 rows reserved, 0 + 560 equals 600 - 40.
    return area && area->size() >= 4 && int((*area)[1] + (*area)[3]) == Height() - rows;
  });
}

int X11Session::Strips() {
  // Counts windows of every tarvo on the display, including those from StartTarvo.
  return int(m_x->AllByClass("tarvo").size());
}

bool X11Session::WaitListed(xcb_window_t window, bool listed) {
  m_x->SelectInput(m_x->Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
  return m_x->WaitUntil([&] {
    const auto list = m_x->Property32(m_x->Root(), "_NET_CLIENT_LIST");
    // A missing list counts as not listing the window, so waiting for `listed` false succeeds then
    // too.
    return (list && std::find(list->begin(), list->end(), window) != list->end()) == listed;
  });
}

}  // namespace tarvo::test
