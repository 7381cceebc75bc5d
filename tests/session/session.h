// Session: the real tarvo on one display system, seen only from outside, through one interface
// that every kind of session implements, so that a behaviour all display systems share is one
// test body run on each.
//
// Contract for a kind of session (the X11 one: Xvfb and openbox; the Wayland one: headless sway):
// - It is one class deriving from Session, whose constructor takes SessionOptions, starts the
//   display server and tarvo, and returns once tarvo has answered a sync request; it throws
//   std::runtime_error with the reason otherwise. Everything it starts ends with it.
// - Its test program lists it in session_kinds() (one small file per program) and compiles the
//   shared tests, which then run on it; tests of its own derive from the same fixture base.
// - Every wait ends on an event or on the watchdog, never after a fixed while. A method that
//   looks at the screen first waits until tarvo and the display server have caught up.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "pixels.h"

namespace tarvo::test {

class Session;

// How long a wait of the shared tests may take before the test fails instead of hanging.
inline constexpr std::chrono::milliseconds SESSION_WATCHDOG{20000};

struct SessionOptions {
  int width = 1024;
  int height = 768;
  // The screen can change its size at run time (on X, a nested server that RandR resizes).
  bool resizable = false;
  // Runs once the display server is up and before tarvo starts, to open the clients it finds.
  std::function<void(Session&)> beforeTarvo;
  // Entries added to (or replacing) tarvo's environment.
  std::vector<std::string> tarvoEnv;
};

// A client window of the test's own: a program of its own on the display, with a title.
class ClientWindow {
 public:
  virtual ~ClientWindow() = default;
  virtual const std::string& Title() const = 0;
  // Gives the window a new title; true once the display system has announced it to its clients.
  virtual bool SetTitle(const std::string& title) = 0;
  // Ends the program; true once it has ended and its window is no longer listed.
  virtual bool End() = 0;
  // Waits until the window was closed from elsewhere: the program ended by itself and its
  // window is no longer listed.
  virtual bool WaitClosed() = 0;
};

// Another tarvo on the session's display, started by the test.
class OtherTarvo {
 public:
  virtual ~OtherTarvo() = default;
  virtual ChildProcess& Process() = 0;
  // What it wrote to standard output and standard error so far.
  virtual std::string Output() const = 0;
  // Waits until its strip is up and it answers a sync request.
  virtual bool Sync() = 0;
};

enum class MouseButton { Left, Right };

class Session {
 public:
  virtual ~Session() = default;

  // The screen's (or output's) size now.
  virtual int Width() = 0;
  virtual int Height() = 0;

  ChildProcess& Process() { return *tarvo; }
  // What the session's tarvo wrote to standard output and standard error so far.
  std::string Output() const;
  // Answered once tarvo's loopers drained and what they painted reached the display server.
  virtual bool Sync() = 0;
  // Starts another tarvo with `args`; its output goes to a log named `name`.
  virtual std::unique_ptr<OtherTarvo> StartTarvo(const std::vector<std::string>& args,
                                                 const std::string& name) = 0;
  // The start of the line tarvo writes when it loses its display server.
  virtual std::string LostConnectionLine() = 0;

  // A new client window with `title`, returned once the display system lists it and has given it
  // the focus, as both window manager and compositor are set up to do with new windows; nothing
  // (and the test has failed) when it does not appear.
  std::unique_ptr<ClientWindow> OpenClient(const std::string& title);
  // Asks the display system to activate the window, as a pager does; true once it is active.
  virtual bool Activate(ClientWindow& window) = 0;
  // Waits until the display system names the window as the active one.
  virtual bool WaitActive(const ClientWindow& window) = 0;

  // Input as a user gives it, at a point of the screen.
  virtual void MovePointer(int x, int y) = 0;
  virtual void Click(int x, int y, MouseButton button) = 0;
  // Opens the menu of the row's button whose middle column is `column` with a right click; the
  // menu's frame on the screen once it shows, nothing when no menu appeared.
  virtual std::optional<Rect> OpenMenu(int column) = 0;
  // Waits until the menu opened last is no longer on the screen.
  virtual bool WaitMenuGone() = 0;

  // The whole screen's pixels once tarvo has caught up; nothing when they cannot be read.
  virtual std::optional<Pixels> Screen() = 0;
  // The screen's bottom rows that the strip takes (empty pixels when they cannot be read).
  Pixels Strip();

  // Whether the display system can change the screen's size while it runs (KWin's virtual
  // output cannot); the tests of size changes are skipped on a kind that cannot.
  virtual bool CanResize() const { return true; }
  // Changes the screen's (output's) size, as a user would; true once the display system did
  // (else the test has failed with the reason).
  bool Resize(int width, int height);
  // Waits until the display system has placed the strip along the screen's bottom edge as the
  // screen is now, and tells whether it has.
  virtual bool WaitStripPlaced() = 0;
  // Waits until the display system keeps `rows` rows at the bottom free of other windows, and
  // tells whether it does.
  virtual bool WaitReserved(int rows) = 0;
  // How many strips the display system keeps room for or shows.
  virtual int Strips() = 0;
  // Kills the display server at once.
  virtual void KillDisplayServer() = 0;

 protected:
  // OpenClient's work: the new window once the display system lists it; nothing when it did not
  // appear.
  virtual std::unique_ptr<ClientWindow> NewClient(const std::string& title) = 0;
  // Resize's work: throws std::runtime_error with the reason when the size cannot be set.
  virtual void SetScreenSize(int width, int height) = 0;

  std::unique_ptr<ChildProcess> tarvo;
  std::string outputPath;
};

// A kind of session as the shared tests run it: a name for the test names and how to start one.
struct SessionKind {
  std::string name;
  std::function<std::unique_ptr<Session>(const SessionOptions&)> start;
};

// The kind whose sessions are S, made from SessionOptions.
template <typename S>
SessionKind session_kind(const std::string& name) {
  return {name, [](const SessionOptions& o) -> std::unique_ptr<Session> {
            return std::make_unique<S>(o);
          }};
}

// The kinds the test program runs the shared tests on; each program defines it.
const std::vector<SessionKind>& session_kinds();

// The whole text of the file at `path`; empty when it cannot be read.
std::string read_text(const std::string& path);

}  // namespace tarvo::test
