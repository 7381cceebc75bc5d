// XConnection: the backend's one xcb connection, its screen and pixel format, and the rule that a
// broken connection ends the process.
#pragma once

#include <xcb/xcb.h>

#include <mutex>
#include <string>

namespace os::x11 {

// How window pixels travel: a 24-bit TrueColor visual stored in 32 bits per pixel, whose layout
// equals the backing surface's 0xAARRGGBB words, byte-swapped when the server's order differs.
struct PixelFormat {
  xcb_visualid_t visual = 0;
  uint8_t depth = 0;
  xcb_colormap_t colormap = 0;  // the screen's default, or one made for a non-default visual
  bool ownColormap = false;
  bool swapBytes = false;
};

class XConnection {
 public:
  // Connects to `name` (null: $DISPLAY). Throws os::errno_exception with the text
  // "cannot open X display '<name>': <reason>" when that fails.
  explicit XConnection(const char* name);
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  xcb_connection_t* get() const { return m_connection; }
  xcb_screen_t* Screen() const { return m_screen; }
  xcb_window_t Root() const { return m_screen->root; }
  // The number of Screen() on the server, from the display name (":0.1" is screen 1).
  int ScreenNumber() const { return m_screenNumber; }
  const std::string& Name() const { return m_name; }
  const PixelFormat& Format() const { return m_format; }
  // Whether `id` is one of this connection's own resources (a window, a pixmap ...): the server
  // hands each client a range of ids of its own, so this holds for every window the process
  // made, whatever made it.
  bool Owns(uint32_t id) const;

  // Held around request sequences that must reach the server without others in between (a new
  // window with its properties, a copy into the shared segment and its put). Single requests
  // need no lock: xcb itself is thread-safe.
  std::mutex& Lock() { return m_lock; }

  // Sends what is buffered; ends the process when the connection has broken.
  void Flush();
  // Waits until the server has processed every request sent so far.
  void RoundTrip();
  // Ends the process with one line on stderr when the connection has broken.
  void CheckAlive();
  // One line on stderr naming the display and the reason, then exit status 1 at once: other
  // threads may be inside xcb, so no destructors run.
  [[noreturn]] void Lost(const char* reason) const;

 private:
  void ChoosePixelFormat();

  std::string m_name;
  xcb_connection_t* m_connection = nullptr;
  xcb_screen_t* m_screen = nullptr;
  int m_screenNumber = 0;
  PixelFormat m_format;
  std::mutex m_lock;
};

// Text for an xcb connection error code.
const char* connection_error_text(int error);

}  // namespace os::x11
