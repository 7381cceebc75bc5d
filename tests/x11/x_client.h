// XClient: a test's own connection to its X server, to look at windows as any other client
// would, send requests and input, and wait for events with a deadline instead of sleeping.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::test {

using std::chrono::milliseconds;
// How long a wait for something that should happen goes on before the test fails instead of
// hanging: far longer than any of it takes on a loaded machine, so never what a test measures.
inline constexpr milliseconds WATCHDOG(30000);

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Geometry&) const = default;
};

class XClient {
 public:
  // Throws std::runtime_error when the display cannot be opened.
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  xcb_connection_t* get() const { return m_c; }
  xcb_window_t Root() const { return m_screen->root; }
  int ScreenWidth() const { return m_screen->width_in_pixels; }
  int ScreenHeight() const { return m_screen->height_in_pixels; }
  xcb_atom_t Atom(const std::string& name);

  // Handles events (each goes to `onEvent`, when given) until `done` holds; false when the
  // deadline passes first. `done` is asked before waiting and after every event.
  bool WaitUntil(const std::function<bool()>& done, milliseconds deadline = WATCHDOG,
                 const std::function<void(const xcb_generic_event_t&)>& onEvent = {});
  // Adds to this client's event mask on `window`; in force when it returns.
  void SelectInput(xcb_window_t window, uint32_t mask);

  std::optional<std::vector<uint32_t>> Property32(xcb_window_t window, const std::string& name);
  std::optional<std::string> PropertyBytes(xcb_window_t window, const std::string& name);
  // The property's type; XCB_ATOM_NONE when the window does not have it.
  xcb_atom_t PropertyType(xcb_window_t window, const std::string& name);
  void SetProperty32(xcb_window_t window, const std::string& name, xcb_atom_t type,
                     const std::vector<uint32_t>& items);
  void SetProperty8(xcb_window_t window, const std::string& name, xcb_atom_t type,
                    const std::string& bytes);
  void DeleteProperty(xcb_window_t window, const std::string& name);
  // A window that is never mapped, for tests that play the window manager and only need the
  // window's properties.
  xcb_window_t CreateHidden();
  // A pixmap of `depth` and size whose pixel values are `pixels` (rows top to bottom; missing ones
  // 0), drawn point by point with core requests, so that no image encoding of the test's own is
  // involved. One the server refuses (a depth it lacks) stays an id of nothing.
  xcb_pixmap_t CreatePixmap(uint8_t depth, uint16_t width, uint16_t height,
                            const std::vector<uint32_t>& pixels = {});

  // Position in root coordinates and size; nothing when the window is gone.
  std::optional<Geometry> RootGeometry(xcb_window_t window);
  bool IsViewable(xcb_window_t window);
  // A window anywhere in the tree whose WM_CLASS instance is `instance`; 0 when there is none.
  xcb_window_t FindByClass(const std::string& instance);
  // Every such window, in the order of a walk of the tree.
  std::vector<xcb_window_t> AllByClass(const std::string& instance);
  // Waits until a viewable window of that class exists (root substructure events wake it).
  xcb_window_t WaitForClass(const std::string& instance, milliseconds deadline = WATCHDOG);
  // Waits until the window manager lists (_NET_CLIENT_LIST) a viewable window of that class. It
  // reads only the listed windows, where WaitForClass walks the whole tree (a window manager's
  // frames hold dozens of windows, two round trips each) after every root event: a waiter that
  // times a start sees the listing within a round trip or two, not a walk or two later.
  xcb_window_t WaitForListedClass(const std::string& instance, milliseconds deadline = WATCHDOG);
  // Waits until the server has `window`, which another connection creates: the server may serve
  // this client's next requests before that connection's, and a request naming a window it does
  // not have yet fails. Root substructure events wake it.
  bool WaitForWindow(xcb_window_t window, milliseconds deadline = WATCHDOG);
  // Waits until a window manager announces EWMH support through a live check window.
  bool WaitForWindowManager(milliseconds deadline);

  // The toolkit's sync request to one of its windows: true once it answered that its loopers
  // drained and what they painted reached the server. Events that arrive meanwhile go to
  // `onEvent`, when given.
  bool Sync(xcb_window_t target, milliseconds deadline = WATCHDOG,
            const std::function<void(const xcb_generic_event_t&)>& onEvent = {});

  // A client message as EWMH and ICCCM requests are sent: to `destination` with `mask`.
  void SendClientMessage(xcb_window_t destination, xcb_window_t about, const std::string& type,
                         std::array<uint32_t, 5> data, uint32_t mask);
  // Asks the window manager to activate `window`, as a pager does, and waits until the root's
  // _NET_ACTIVE_WINDOW names it.
  bool Activate(xcb_window_t window, milliseconds deadline = WATCHDOG);
  // Clicks the first button at (x, y) in `window` with a press and release sent straight to it
  // as the server would send them, past any window manager's grabs, and waits for the request to
  // activate a window that a client sends to the root: gives the window it names, none when no
  // request comes within the deadline.
  xcb_window_t ClickForActivation(xcb_window_t window, int x, int y,
                                  milliseconds deadline = WATCHDOG);
  // XTEST input at a root position.
  void MovePointer(int x, int y);
  void Button(int button, bool press);
  void Key(uint8_t keycode, bool press);
  uint8_t Keycode(uint32_t keysym);

  // A plain top-level client window of this connection, WM_CLASS instance `instance`, mapped.
  // `states` are _NET_WM_STATE atoms to ask for before mapping; `desktop` its _NET_WM_DESKTOP;
  // `beforeMap`, when given, sets further properties before the window is mapped.
  xcb_window_t CreateClient(const std::string& instance, Geometry geometry,
                            const std::vector<std::string>& states = {},
                            std::optional<uint32_t> desktop = std::nullopt,
                            const std::function<void(xcb_window_t)>& beforeMap = {});

 private:
  xcb_connection_t* m_c = nullptr;
  xcb_screen_t* m_screen = nullptr;
  xcb_window_t m_syncWindow = 0;
  uint32_t m_nextCookie = 1;
};

}  // namespace tarvo::test
