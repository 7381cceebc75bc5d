// The backend's connection: opening, choosing the pixel format, and ending on a broken link.
#include "backends/x11/protocol/x_connection.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/status.h"
#include "core/translation.h"

namespace os::x11 {

// Opens the X display, picks a pixel format for it and watches over the link afterwards. Failures
// while opening are thrown with the display's name and a reason, so the caller can handle them;
// once the connection is up, Flush, RoundTrip and CheckAlive lead to Lost, which ends the process.
// connection_error_text words the reason in both cases.
const char* connection_error_text(int error) {
  switch (error) {
    case XCB_CONN_ERROR:
      return tr("the server cannot be reached or closed the connection");
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
      return tr("a required extension is not supported");
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
      return tr("out of memory");
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
      return tr("a request exceeded the server's maximum length");
    case XCB_CONN_CLOSED_PARSE_ERR:
      return tr("the display name is malformed");
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return tr("the server has no such screen");
    case XCB_CONN_CLOSED_FDPASSING_FAILED:
      return tr("passing a file descriptor failed");
    default:
      return tr("unknown connection error");
  }
}

XConnection::XConnection(const char* name) {
  // Only for the messages; xcb_connect gets the original name and resolves null by itself.
  const char* shown = name ? name : std::getenv("DISPLAY");
  m_name = shown ? shown : "";
  m_connection = xcb_connect(name, &m_screenNumber);
  if (int error = xcb_connection_has_error(m_connection)) {
    // xcb_connect returns an object even on failure, and it still has to be released with
    // xcb_disconnect.
    xcb_disconnect(m_connection);
    throw errno_exception(
        format(tr("cannot open X display '%s': %s"), m_name.c_str(), connection_error_text(error)),
        ECONNREFUSED);
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
  // Steps to the screen the display name chose: for number 1 it advances once. Running out of
  // screens leaves m_screen null, which is reported below.
  for (int i = 0; it.rem > 0 && i < m_screenNumber; ++i) xcb_screen_next(&it);
  m_screen = it.rem > 0 ? it.data : nullptr;
  try {
    if (!m_screen) throw errno_exception(tr("the server has no such screen"), ENODEV);
    ChoosePixelFormat();
  } catch (const errno_exception& e) {
    // The destructor doesn't run when a constructor throws, so the connection is closed here. The
    // error code is kept and the reason gets the display's name in front.
    xcb_disconnect(m_connection);
    throw errno_exception(format(tr("cannot open X display '%s': %s"), m_name.c_str(), e.what()),
                          e.error());
  }
}

bool XConnection::Owns(uint32_t id) const {
  const xcb_setup_t* setup = xcb_get_setup(m_connection);
  // The bits outside the mask must equal the base. With base 0x400000 and mask 0x1fffff, 0x400003
  // is owned and 0x600003 is not.
  return id != 0 && (id & ~setup->resource_id_mask) == setup->resource_id_base;
}

XConnection::~XConnection() {
  // Must come before the disconnect, which ends the use of the connection. The screen's default
  // colormap is not ours to free.
  if (m_format.ownColormap) xcb_free_colormap(m_connection, m_format.colormap);
  xcb_disconnect(m_connection);
}

void XConnection::ChoosePixelFormat() {
  const xcb_setup_t* setup = xcb_get_setup(m_connection);
  bool pixmap32 = false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f)) {
    // Depth is the number of meaningful bits, bits_per_pixel the storage: 24-bit pixels may also
    // be packed into 24 bits, which doesn't fit 32-bit words.
    if (f.data->depth == 24 && f.data->bits_per_pixel == 32) pixmap32 = true;
  }
  if (!pixmap32)
    throw errno_exception(tr("no 24-bit pixel format with 32 bits per pixel"), ENOTSUP);
  const bool hostLittle = [] {
    const uint16_t probe = 1;
    return *reinterpret_cast<const uint8_t*>(&probe) == 1;
  }();
  // True when exactly one side is little-endian, such as a little-endian host with a server that
  // wants the most significant byte first.
  m_format.swapBytes = hostLittle != (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST);

  for (auto d = xcb_screen_allowed_depths_iterator(m_screen); d.rem > 0; xcb_depth_next(&d)) {
    if (d.data->depth != 24) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
      const xcb_visualtype_t* vt = v.data;
      // These masks put red, green and blue where a 0xRRGGBB word has them, so pixels need no
      // conversion beyond the byte swap.
      if (vt->_class != XCB_VISUAL_CLASS_TRUE_COLOR || vt->red_mask != 0xff0000 ||
          vt->green_mask != 0xff00 || vt->blue_mask != 0xff) {
        continue;
      }
      m_format.visual = vt->visual_id;
      m_format.depth = 24;
      // The root's own visual lets windows share the default colormap; any other needs its own.
      if (vt->visual_id == m_screen->root_visual) {
        m_format.colormap = m_screen->default_colormap;
        return;
      }
      m_format.colormap = xcb_generate_id(m_connection);
      m_format.ownColormap = true;
      xcb_create_colormap(m_connection, XCB_COLORMAP_ALLOC_NONE, m_format.colormap, m_screen->root,
                          vt->visual_id);
      return;
    }
  }
  throw errno_exception(tr("no 24-bit TrueColor visual"), ENOTSUP);
}

void XConnection::Flush() {
  if (xcb_flush(m_connection) <= 0) CheckAlive();
}

void XConnection::RoundTrip() {
  // Any request with a reply would do; this one is small and has no side effects. The reply is
  // null on a broken link, which free accepts and CheckAlive then reports.
  std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
  CheckAlive();
}

void XConnection::CheckAlive() {
  if (int error = xcb_connection_has_error(m_connection)) Lost(connection_error_text(error));
}

void XConnection::Lost(const char* reason) const {
  std::fprintf(stderr, tr("%s: lost the connection to X display '%s' (%s)\n"),
               program_invocation_short_name, m_name.c_str(), reason);
  _exit(1);
}

}  // namespace os::x11
